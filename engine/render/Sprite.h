#pragma once
// Sprites (a rectangle of a texture with a pivot) and the component that draws one as a quad.

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Object {
public:
    // rect in texture pixels; pivot 0..1 within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vec2& pivot = Vec2(0.5f), float pixelsPerUnit = 100.f);
    // The same for loaders, which own what they make.
    static std::unique_ptr<Sprite> CreateOwned(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                               const Vec2& pivot = Vec2(0.5f), float pixelsPerUnit = 100.f);

    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    Vec2 GetPivot() const { return pivot_; }
    float GetPixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vec2 GetSize() const { return Vec2(rect_.width, rect_.height) / pixelsPerUnit_; }
    Bounds GetBounds() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.f;
};

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite_ = s.get();
        ownedSprite_ = std::move(s);
    }
    void SetSprite(Sprite* borrowed) {
        sprite_ = borrowed;
        ownedSprite_.reset();
    }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool GetFlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool GetFlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    Bounds GetBounds() const override;
    // The quad in local space (rebuilt when the sprite, colour or flips change).
    const Mesh* GetDrawMesh();
    // The material drawn: the shared one with this sprite's texture bound.
    Material* GetDrawMaterial();

private:
    ENGINE_REFLECTED;
    Ref<Sprite> sprite_;
    std::shared_ptr<Sprite> ownedSprite_;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false, flipY_ = false;
    std::shared_ptr<Mesh> quad_;
    std::shared_ptr<Material> drawMaterial_;
    const Sprite* builtFor_ = nullptr;
    Color builtColor_{-1, -1, -1, -1};
    bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace engine
