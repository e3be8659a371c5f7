/*
 * Stores material values by name, next to a registry of shader descriptions that supplies
 * defaults. The numeric and colour getters look in the material's own values first, then in the
 * property list of the shader it names, and end at zero. Setters do not check names against the
 * shader, so a value can be stored that the shader does not declare. The shader is looked up by
 * name on each query, so registering or renaming one takes effect at once.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Built on first use, so static initialisers in other source files can reach it whatever order
// they run in.
std::vector<ShaderInfo>& Registry() {
    static std::vector<ShaderInfo> shaders = [] {
        using T = ShaderPropertyType;
        // The lit shader carries every switch the game's looks need; the others are subsets.
        std::vector<ShaderProperty> lit = {
            {"_Color", T::Color, {1, 1, 1, 1}},
            {"_MainColor", T::Color, {1, 1, 1, 1}},
            {"_MainTex", T::Texture, {}},
            {"_Glossiness", T::Float, {0.5f, 0, 0, 0}},
            {"_SpecColor", T::Color, {0.3f, 0.3f, 0.3f, 1}},
            {"_MatCap", T::Texture, {}},
            {"_MatCap2Factor", T::Float, {0, 0, 0, 0}},
            {"_Paint", T::Texture, {}},
            {"_Mask", T::Texture, {}},
            {"_paintGlodMask", T::Texture, {}},
            {"_BumpMap", T::Texture, {}},
            {"_NoiseTex", T::Texture, {}},
            {"_star", T::Texture, {}},
            {"_MultTex", T::Texture, {}},
            {"_UseGlitterResult", T::Float, {0, 0, 0, 0}},
            {"_UseCompleteMask", T::Float, {0, 0, 0, 0}},
            {"_ShowMask", T::Color, {1, 1, 1, 0}},  // tint of what is not to be painted; a: how much
            {"_LightOn", T::Float, {1, 0, 0, 0}},
            {"_Glow", T::Float, {0, 0, 0, 0}},
            {"_GlowColor", T::Color, {1, 1, 1, 1}},
            {"_OutlineFactor", T::Float, {0, 0, 0, 0}},
            {"_OutlineColor", T::Color, {0, 0, 0, 1}},
            {"_Fade", T::Float, {1, 0, 0, 0}},
            {"_Cutoff", T::Float, {0.5f, 0, 0, 0}},
            {"_UseVertexColor", T::Float, {0, 0, 0, 0}},
            {"_PaintUV", T::Float, {0, 0, 0, 0}},  // 1: paint, mask and normal map read UV1
        };
        std::vector<ShaderProperty> unlit = {{"_Color", T::Color, {1, 1, 1, 1}},
                                             {"_MainTex", T::Texture, {}},
                                             {"_MultTex", T::Texture, {}},
                                             {"_Cutoff", T::Float, {0.5f, 0, 0, 0}}};
        // Each entry gets its own copy of the property list, so replacing one shader through
        // Register leaves the others as they were. The number is the queue GetRenderQueue uses
        // when a material sets none.
        return std::vector<ShaderInfo>{
            {"Standard", 2000, lit},          {"Sculpt/Lit", 2000, lit},      {"Sculpt/Paint", 2000, lit},
            {"Unlit/Color", 2000, unlit},     {"Unlit/Texture", 2000, unlit}, {"Unlit/Cutout", 2450, unlit},
            {"Sprites/Default", 3000, unlit}, {"Lines/Default", 3000, unlit},
        };
    }();
    return shaders;
}

}  // namespace

// An existing name is replaced in place; a new one is appended, which may move the whole vector. A
// pointer obtained from Find must therefore not be kept across a call to Register.
void ShaderLibrary::Register(ShaderInfo info) {
    auto& reg = Registry();
    for (auto& s : reg) {
        if (s.name == info.name) {
            s = std::move(info);
            return;
        }
    }
    reg.push_back(std::move(info));
}

// The match is exact and case-sensitive; null means the name is not registered.
const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
    for (const auto& s : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {
    SetName("Material");
}

// The base is freshly constructed rather than copied, and the name is then carried over by hand.
// Texture handles are copied, not the textures, so both materials refer to the same images. A new
// field has to be added to this list or copies will lose it.
Material::Material(const Material& o)
    : Object(),
      shader_(o.shader_),
      values_(o.values_),
      textures_(o.textures_),
      textureST_(o.textureST_),
      keywords_(o.keywords_),
      renderQueue_(o.renderQueue_) {
    SetName(o.GetName());
}

// Stored values survive the switch; properties that were never set now read the new shader's
// defaults.
void Material::SetShaderName(std::string name) {
    shader_ = std::move(name);
}

// Null both for an unregistered shader and for a property it does not list, so callers need a
// fallback of their own.
const ShaderProperty* Material::Declared(std::string_view name) const {
    const ShaderInfo* s = ShaderLibrary::Find(shader_);
    if (!s) return nullptr;
    for (const auto& p : s->properties)
        if (p.name == name) return &p;
    return nullptr;
}

// True for a declared property even if it was never set. A plain "Unlit/Texture" material
// therefore reports "_Color", and GetColor then returns the declared white.
bool Material::HasProperty(std::string_view name) const {
    return values_.contains(name) || textures_.contains(name) || Declared(name) != nullptr;
}

float Material::GetFloat(std::string_view name) const {
    // One name may hold any of the stored types, so a mismatch is converted: a colour gives its
    // red channel and a vector its x.
    if (auto it = values_.find(name); it != values_.end()) {
        if (auto* f = std::get_if<float>(&it->second)) return *f;
        if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
        if (auto* c = std::get_if<Color>(&it->second)) return c->r;
        if (auto* v = std::get_if<Vec4>(&it->second)) return v->x;
    }
    const ShaderProperty* p = Declared(name);
    return p ? p->defaultValue.x : 0.f;
}

void Material::SetFloat(std::string_view name, float v) {
    // A name holds one value, whatever its type, so this also replaces a colour or vector stored
    // under it.
    values_.insert_or_assign(std::string(name), v);
}

int Material::GetInt(std::string_view name) const {
    // A stored int is returned directly because a float cannot hold every int: 16777217 would come
    // back as 16777216.
    if (auto it = values_.find(name); it != values_.end())
        if (auto* i = std::get_if<int>(&it->second)) return *i;
    // Other types are rounded to the nearest whole number, with halves going away from zero: 2.6
    // and 2.5 both give 3, and -2.5 gives -3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

void Material::SetInt(std::string_view name, int v) {
    values_.insert_or_assign(std::string(name), v);
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = values_.find(name); it != values_.end()) {
        if (auto* c = std::get_if<Color>(&it->second)) return *c;
        if (auto* v = std::get_if<Vec4>(&it->second)) return Color(v->x, v->y, v->z, v->w);
        // A float fills the first channel only, so 0.5 becomes (0.5, 0, 0, 0), with alpha 0.
        if (auto* f = std::get_if<float>(&it->second)) return Color(*f, 0, 0, 0);
    }
    const ShaderProperty* p = Declared(name);
    if (!p) return Color(0, 0, 0, 0);
    return Color(p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w);
}

void Material::SetColor(std::string_view name, const Color& c) {
    values_.insert_or_assign(std::string(name), c);
}

Vec4 Material::GetVector(std::string_view name) const {
    const Color c = GetColor(name);
    if (auto it = values_.find(name); it != values_.end())
        if (auto* f = std::get_if<float>(&it->second)) return Vec4(*f, 0, 0, 0);
    return Vec4(c.r, c.g, c.b, c.a);
}

void Material::SetVector(std::string_view name, const Vec4& v) {
    values_.insert_or_assign(std::string(name), v);
}

// Declared textures have no default: null comes back until one is set, even if the shader lists
// the name.
Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.Get();
}

// Setting null keeps the entry, so HasProperty still returns true for the name while GetTextures
// skips it.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    textures_.insert_or_assign(std::string(name), AssetHandle<Texture>(std::move(t)));
}

void Material::SetTexture(std::string_view name, Texture* borrowed) {
    textures_.insert_or_assign(std::string(name), AssetHandle<Texture>(borrowed));
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textureST_.find(name);
    return it == textureST_.end() ? Vec2(0) : Vec2(it->second.z, it->second.w);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& v) {
    // Scale sits in x and y, offset in z and w. A new entry starts at scale 1 and offset 0, and an
    // existing one is kept, so setting the offset never disturbs the scale.
    auto [it, fresh] = textureST_.try_emplace(std::string(name), Vec4(1, 1, 0, 0));
    it->second.z = v.x;
    it->second.w = v.y;
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    auto it = textureST_.find(name);
    return it == textureST_.end() ? Vec2(1) : Vec2(it->second.x, it->second.y);
}

void Material::SetTextureScale(std::string_view name, const Vec2& v) {
    auto [it, fresh] = textureST_.try_emplace(std::string(name), Vec4(1, 1, 0, 0));
    it->second.x = v.x;
    it->second.y = v.y;
}

void Material::DisableKeyword(std::string_view k) {
    if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view k) const {
    return keywords_.contains(k);
}

int Material::GetRenderQueue() const {
    // A negative queue means "use the shader's"; 0 is a real override. An unregistered shader
    // falls back to the geometry queue.
    if (renderQueue_ >= 0) return renderQueue_;
    const ShaderInfo* s = ShaderLibrary::Find(shader_);
    return s ? s->renderQueue : RenderQueue::Geometry;
}

// A texture set under two names appears twice.
std::vector<Texture*> Material::GetTextures() const {
    std::vector<Texture*> out;
    for (const auto& [k, t] : textures_)
        if (Texture* tex = t.Get()) out.push_back(tex);
    return out;
}

std::vector<std::string> Material::GetSetPropertyNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_)
        out.push_back(k);
    for (const auto& [k, v] : textures_)
        out.push_back(k);
    // The names come from two containers, so they are sorted together for a stable order. A name
    // that has both a value and a texture is listed twice, and names with just a texture scale or
    // offset are left out.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
