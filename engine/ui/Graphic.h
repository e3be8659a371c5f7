#pragma once
// Things a canvas draws: the Graphic base (colour, raycast target, material, mesh in the rectangle's
// local space), Image (sprites: simple, sliced, filled), RawImage (any texture with a uv rectangle),
// clipping (RectMask2D, Mask) and mesh effects (Shadow, Outline).

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class RectTransform;

struct UiVertex {
    Vec3 position{0.f};  // the graphic's local space
    Vec2 uv{0.f};
    Color color{1, 1, 1, 1};
};

// Triangles of one graphic, built in local space.
class VertexHelper {
public:
    void Clear() {
        verts.clear();
        indices.clear();
    }
    int AddVert(const Vec3& p, const Color& c, const Vec2& uv) {
        verts.push_back({p, uv, c});
        return static_cast<int>(verts.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        indices.insert(indices.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
    }
    // Corners lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& c);
    int VertCount() const { return static_cast<int>(verts.size()); }

    std::vector<UiVertex> verts;
    std::vector<uint32_t> indices;
};

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    Color GetColor() const { return color_; }
    virtual void SetColor(const Color& c) { color_ = c; }
    bool GetRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // The material drawn with (null: the default UI one). GetMaterial() makes this graphic's own copy.
    Material* GetSharedMaterial() const { return material_.Get(); }
    void SetMaterial(Material* borrowed);
    void SetMaterial(std::shared_ptr<Material> owned);
    Material* GetMaterial();

    // Multiplied into the colour by transitions (button tints, toggle marks); not the designer's colour.
    Color GetTint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    void CrossFadeAlpha(float alpha) { crossAlpha_ = alpha; }
    float GetCrossFadeAlpha() const { return crossAlpha_; }

    virtual Texture* GetMainTexture() const { return nullptr; }
    virtual void SetNativeSize() {}

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Builds the mesh in local space (with the object's mesh effects applied).
    void BuildMesh(VertexHelper& vh);
    // The colour drawn: designer colour x tint, alpha also x cross fade x canvas groups.
    Color GetDrawColor() const;
    // The colour the mesh is built with (canvas groups are applied when drawing).
    Color GetVertexColor() const;
    // The mesh in local space, rebuilt only when what it is made from changed.
    const VertexHelper& GetMesh();
    // Changes whenever the mesh would come out differently.
    virtual size_t MeshKey() const;
    // Builds the mesh again at the next draw (for changes the key cannot see).
    void SetVerticesDirty() { cacheValid_ = false; }
    // True when this graphic takes the hit at a screen point (own rectangle, masks above).
    virtual bool Raycast(const Vec2& screen, const Camera* eventCamera) const;
    // Preferred size for layout (-1 when it has no opinion).
    virtual float GetPreferredWidth() const { return -1.f; }
    virtual float GetPreferredHeight() const { return -1.f; }

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Graphic*>& All();

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    ENGINE_REFLECTED;
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    Ref<Material> material_;
    std::shared_ptr<Material> ownedMaterial_;
    Color tint_{1, 1, 1, 1};
    float crossAlpha_ = 1.f;
    bool registered_ = false;
    VertexHelper cache_;
    size_t cacheKey_ = 0;
    bool cacheValid_ = false;
};

// Mixes a value into a running hash.
template <class T>
inline void HashMix(size_t& h, const T& v) {
    h ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
inline void HashMixColor(size_t& h, const Color& c) {
    HashMix(h, c.r);
    HashMix(h, c.g);
    HashMix(h, c.b);
    HashMix(h, c.a);
}

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins: Horizontal Left/Right; Vertical Bottom/Top; Radial90 BottomLeft/TopLeft/TopRight/BottomRight;
// Radial180 Bottom/Left/Top/Right; Radial360 Bottom/Right/Top/Left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* borrowed) {
        sprite_ = borrowed;
        ownedSprite_.reset();
    }
    void SetSprite(std::shared_ptr<Sprite> owned) {
        sprite_ = owned.get();
        ownedSprite_ = std::move(owned);
    }
    // Null when the sprite is borrowed.
    const std::shared_ptr<Sprite>& GetSpriteOwner() const { return ownedSprite_; }
    ImageType GetType() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool GetFillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    bool GetPreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    bool GetFillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f) { fillCenter_ = f; }
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    Vec4 GetBorder() const { return border_; }
    void SetBorder(const Vec4& b) { border_ = b; }

    Texture* GetMainTexture() const override;
    size_t MeshKey() const override;
    // Size delta = the sprite's size in pixels (keeps anchors and pivot).
    void SetNativeSize() override;
    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    ENGINE_REFLECTED;
    Rect DrawRect() const;  // local, after preserveAspect
    void Simple(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax, const Color& c) const;
    void Sliced(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax, const Color& c) const;
    void Filled(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax, const Color& c) const;

    Ref<Sprite> sprite_;
    std::shared_ptr<Sprite> ownedSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    Vec4 border_{0.f};
};

class RawImage : public Graphic {
public:
    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture* borrowed) {
        texture_ = borrowed;
        ownedTexture_.reset();
    }
    void SetTexture(std::shared_ptr<Texture> owned) {
        texture_ = owned.get();
        ownedTexture_ = std::move(owned);
    }
    Rect GetUvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; }
    Texture* GetMainTexture() const override { return texture_.Get(); }
    size_t MeshKey() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    ENGINE_REFLECTED;
    Ref<Texture> texture_;
    std::shared_ptr<Texture> ownedTexture_;
    Rect uvRect_{0.f, 0.f, 1.f, 1.f};
};

// Clips every graphic below to this rectangle (by a scissor on screen) and stops hits outside it.
class RectMask2D : public Component {
public:
    RectMask2D() { SetFrameCallbacks(0); }
    Vec4 padding{0.f};  // left, bottom, right, top
    void OnEnable() override;
    void OnDisable() override;
};

// Same clip as RectMask2D on the rectangle (this renderer clips by rectangles, not stencils).
// showMaskGraphic false hides the object's own graphic.
class Mask : public Component {
public:
    Mask() { SetFrameCallbacks(0); }
    bool showMaskGraphic = true;
    void OnEnable() override;
    void OnDisable() override;
};

// Mesh effects: copies of the graphic's triangles, offset and coloured, drawn behind it.
class BaseMeshEffect : public Component {
public:
    BaseMeshEffect() { SetFrameCallbacks(0); }
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    virtual size_t EffectKey() const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1.f, -1.f};
    bool useGraphicAlpha = true;
    void ModifyMesh(VertexHelper& vh) override;
    size_t EffectKey() const override;

protected:
    void AppendCopy(VertexHelper& vh, size_t vertCount, size_t indexCount, const Vec2& offset) const;
};

class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

// The clip of masks above a graphic, in screen pixels; false when nothing clips.
bool ClipRectFor(const Graphic& g, const Camera* eventCamera, Rect& clip);

}  // namespace engine::ui
