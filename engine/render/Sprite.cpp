/*
 * Builds sprites from a texture rectangle and draws one as a four-vertex quad. A sprite places its
 * pivot at the local origin and turns pixels into world units through its pixels-per-unit value.
 * The renderer caches the quad together with the sprite, colour and flips it was built from, while
 * the draw material is copied anew on each call.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Transform.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vec2& pivot, float pixelsPerUnit) {
    return std::shared_ptr<Sprite>(CreateOwned(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::unique_ptr<Sprite> Sprite::CreateOwned(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                            const Vec2& pivot, float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // GetSize divides by this value, so zero, negative and NaN inputs become 100. A 200x100 pixel
    // rectangle at 100 is then 2x1 units.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    if (s->texture_) s->SetName(s->texture_->GetName());
    return s;
}

Bounds Sprite::GetBounds() const {
    const Vec2 size = GetSize();
    // The box is centred relative to the pivot: for size 2x1, pivot (0, 0) puts the centre at (1,
    // 0.5) and pivot (0.5, 0.5) at the origin. Depth is zero.
    const Vec2 centre = (Vec2(0.5f) - pivot_) * size;
    return Bounds(Vec3(centre, 0.f), Vec3(size, 0.f));
}

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(std::make_shared<Material>("Sprites/Default"));
}

Bounds SpriteRenderer::GetBounds() const {
    const Transform* t = GetTransform();
    // With no sprite the bounds shrink to a point at the transform's position.
    if (!t || !sprite_) return t ? Bounds(t->GetPosition(), Vec3(0)) : Bounds();
    return TransformBounds(sprite_->GetBounds(), t->GetLocalToWorldMatrix());
}

const Mesh* SpriteRenderer::GetDrawMesh() {
    const Sprite* sprite = sprite_.Get();
    if (!sprite) return nullptr;
    if (quad_ && builtFor_ == sprite && builtColor_ == color_ && builtFlipX_ == flipX_ &&
        builtFlipY_ == flipY_)
        return quad_.get();
    if (!quad_) quad_ = std::make_shared<Mesh>("Sprite");
    const Vec2 size = sprite_->GetSize();
    // Corners are measured from the pivot: size 2x1 with pivot (0.5, 0) runs from (-1, 0) to (1,
    // 1).
    const Vec2 lo = -sprite_->GetPivot() * size, hi = lo + size;
    const Rect r = sprite_->GetRect();
    // Without a texture the divisor is 1, which avoids a null access and a division by zero.
    const float tw = sprite_->GetTexture() ? static_cast<float>(sprite_->GetTexture()->GetWidth()) : 1.f;
    const float th = sprite_->GetTexture() ? static_cast<float>(sprite_->GetTexture()->GetHeight()) : 1.f;
    // Pixel edges become texture coordinates: x = 64 and width 64 in a 256-wide texture give u
    // from 0.25 to 0.5.
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    // Flipping swaps only the texture coordinates, so corners, triangle winding and bounds stay
    // the same.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    quad_->Clear();
    quad_->SetVertices({{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
    quad_->SetUV0({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    quad_->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    quad_->SetColors(std::vector<Color>(4, color_));
    quad_->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    // Records what the quad was built from; anything new that affects the quad must be stored here
    // and compared in the check above.
    builtFor_ = sprite;
    builtColor_ = color_;
    builtFlipX_ = flipX_;
    builtFlipY_ = flipY_;
    return quad_.get();
}

Material* SpriteRenderer::GetDrawMaterial() {
    Material* shared = GetSharedMaterial();
    if (!shared) return nullptr;
    // A fresh copy each frame follows every change of the shared material.
    drawMaterial_ = std::make_shared<Material>(*shared);
    if (sprite_ && sprite_->GetTexture()) {
        drawMaterial_->SetTexture("_MainTex", std::static_pointer_cast<Texture>(sprite_->GetTexture()));
    } else {
        // Clears whatever texture the shared material carried, so it does not show in place of the
        // sprite's.
        drawMaterial_->SetTexture("_MainTex", nullptr);
    }
    return drawMaterial_.get();
}

}  // namespace engine
