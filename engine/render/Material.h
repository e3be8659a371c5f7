#pragma once
// Materials: a shader name plus named properties and keywords. Shaders declare their properties with
// defaults (ShaderLibrary); a material answers HasProperty for those and for anything set on it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/AssetHandle.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ShaderPropertyType { Float, Int, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vec4 defaultValue{0.f};  // float/int in x; colour as rgba
};

struct ShaderInfo {
    std::string name;
    int renderQueue = 2000;
    std::vector<ShaderProperty> properties;
};

// Known shaders by name. The built-in lit, unlit, sprite and line shaders are registered up front.
class ShaderLibrary {
public:
    static void Register(ShaderInfo info);
    static const ShaderInfo* Find(std::string_view name);
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    // Copy of every property, keyword and the render queue; the copy is a distinct object.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& GetShaderName() const { return shader_; }
    // Re-binds to another shader by name; properties already set are kept.
    void SetShaderName(std::string name);

    bool HasProperty(std::string_view name) const;

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int v);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& v);
    Texture* GetTexture(std::string_view name) const;
    // Shared ownership, or a borrowed texture owned elsewhere; null clears the slot.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    void SetTexture(std::string_view name, Texture* borrowed);
    void SetTexture(std::string_view name, std::nullptr_t) {
        SetTexture(name, static_cast<Texture*>(nullptr));
    }
    // The textures in the slots, empty and destroyed ones left out.
    std::vector<Texture*> GetTextures() const;
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& v);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& v);

    // Shorthands for "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    void EnableKeyword(std::string_view k) { keywords_.emplace(k); }
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;
    std::vector<std::string> GetShaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // -1 means the shader's queue.
    int GetRenderQueue() const;
    void SetRenderQueue(int q) { renderQueue_ = q; }

    // Names of every property set on this material (not the shader defaults).
    std::vector<std::string> GetSetPropertyNames() const;

private:
    using Value = std::variant<float, int, Color, Vec4>;
    const ShaderProperty* Declared(std::string_view name) const;

    std::string shader_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, AssetHandle<Texture>, std::less<>> textures_;
    std::map<std::string, Vec4, std::less<>> textureST_;  // scale xy, offset zw
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
};

}  // namespace engine
