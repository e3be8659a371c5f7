/*
 * Turns UI graphics into vertex and index lists, and answers where they are clipped and whether a
 * screen point hits them. GetMesh compares a hash of the mesh's inputs with the last one and
 * rebuilds only when it differs: the virtual OnPopulateMesh writes the shape, then the active mesh
 * effects modify it. Whatever influences the geometry therefore has to be mixed into MeshKey or an
 * effect's EffectKey, or the old mesh stays in use. Enabled graphics are also kept in a shared
 * registry and a component index, which OnEnable, OnDisable and the destructor keep in step.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiIndex.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
std::vector<Graphic*>& Registry() {
    // Created on first use, so it exists even for a graphic enabled during static initialisation.
    static std::vector<Graphic*> all;
    return all;
}
constexpr float kPi = 3.14159265358979f;
}  // namespace

void VertexHelper::AddQuad(const Vec2& mn, const Vec2& mx, const Vec2& uvMin, const Vec2& uvMax,
                           const Color& c) {
    // Corners run lower-left, upper-left, upper-right, lower-right, and both triangles share the
    // diagonal from the first to the third. Indices are relative to i because the helper may
    // already hold other vertices.
    const int i = AddVert(Vec3(mn.x, mn.y, 0), c, Vec2(uvMin.x, uvMin.y));
    AddVert(Vec3(mn.x, mx.y, 0), c, Vec2(uvMin.x, uvMax.y));
    AddVert(Vec3(mx.x, mx.y, 0), c, Vec2(uvMax.x, uvMax.y));
    AddVert(Vec3(mx.x, mn.y, 0), c, Vec2(uvMax.x, uvMin.y));
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
}

Graphic::Graphic() {
    SetFrameCallbacks(0);
}

Graphic::~Graphic() {
    // Covers destruction without a preceding OnDisable; the registry holds plain pointers and
    // would otherwise keep a dangling one.
    if (registered_) {
        std::erase(Registry(), this);
        ComponentIndex<Graphic>::Remove(this);
    }
}

const std::vector<Graphic*>& Graphic::All() {
    return Registry();
}

void Graphic::OnEnable() {
    // The flag keeps a graphic from being listed twice if it is enabled again without being
    // disabled.
    if (!registered_) {
        Registry().push_back(this);
        ComponentIndex<Graphic>::Add(this);
    }
    registered_ = true;
    EnsureUiSystem(*this);
}

void Graphic::OnDisable() {
    if (registered_) {
        std::erase(Registry(), this);
        ComponentIndex<Graphic>::Remove(this);
    }
    registered_ = false;
}

// The caller keeps ownership here, and any material this graphic owned is released.
void Graphic::SetMaterial(Material* borrowed) {
    material_ = borrowed;
    ownedMaterial_.reset();
}

void Graphic::SetMaterial(std::shared_ptr<Material> owned) {
    // The pointer is read before the move, which leaves the parameter empty.
    material_ = owned.get();
    ownedMaterial_ = std::move(owned);
}

// Gives the graphic a material of its own the first time it is asked for, so changes made through
// the result do not reach others sharing the original. Later calls return the same copy until
// another borrowed material is set.
Material* Graphic::GetMaterial() {
    if (!material_) return nullptr;
    if (!ownedMaterial_ || ownedMaterial_.get() != material_.Get()) {
        auto copy = std::make_shared<Material>(*material_);
        material_ = copy.get();
        ownedMaterial_ = std::move(copy);
    }
    return ownedMaterial_.get();
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(this);
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::FindFor(GetGameObject());
}

// Leaves out the CanvasGroup alpha that GetDrawColor includes. This colour is part of MeshKey, so
// a group that fades in or out does not force its graphics to rebuild their meshes.
Color Graphic::GetVertexColor() const {
    Color c = color_ * tint_;
    c.a *= crossAlpha_;
    return c;
}

size_t Graphic::MeshKey() const {
    size_t h = 0;
    if (const RectTransform* rt = GetRectTransform()) {
        const Rect r = rt->GetRect();
        HashMix(h, r.x);
        HashMix(h, r.y);
        HashMix(h, r.width);
        HashMix(h, r.height);
        HashMix(h, static_cast<const void*>(rt));
    }
    HashMixColor(h, GetVertexColor());
    // The index holds enabled effects only, so switching an effect on or off changes the key just
    // as editing its values does.
    ComponentIndex<BaseMeshEffect>::ForEach(GetGameObject(),
                                            [&](const BaseMeshEffect* e) { HashMix(h, e->EffectKey()); });
    return h;
}

// The reference points at the graphic's own cache, whose contents the next rebuild replaces.
const VertexHelper& Graphic::GetMesh() {
    const size_t key = MeshKey();
    if (!cacheValid_ || key != cacheKey_) {
        BuildMesh(cache_);
        // Building may change what the key reads (a font atlas that grew); take the key after it.
        cacheKey_ = MeshKey();
        cacheValid_ = true;
    }
    return cache_;
}

Color Graphic::GetDrawColor() const {
    Color c = color_ * tint_;
    c.a *= crossAlpha_ * CanvasGroup::AlphaFor(GetGameObject());
    return c;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Rect r = rt->GetRect();
    vh.AddQuad(r.Min(), r.Max(), Vec2(0), Vec2(1), GetVertexColor());
}

void Graphic::BuildMesh(VertexHelper& vh) {
    vh.Clear();
    OnPopulateMesh(vh);
    // Each effect works on the result of the ones before it, so an outline that follows a shadow
    // outlines the shadow too.
    for (BaseMeshEffect* e : GetGameObject()->GetComponents<BaseMeshEffect>())
        if (e->IsActiveAndEnabled()) e->ModifyMesh(vh);
}

// Walks from the graphic up through its parents and intersects the screen rectangles of the masks
// it meets. Returns false and leaves clip untouched when there is none.
bool ClipRectFor(const Graphic& g, const Camera* cam, Rect& clip) {
    bool any = false;
    for (const Transform* t = g.GetTransform(); t; t = t->GetParent()) {
        const GameObject* go = t->GetGameObject();
        const bool self = go == g.GetGameObject();
        Vec4 pad(0.f);
        bool clips = false;
        // A RectMask2D also clips the graphic on its own object, whereas a Mask clips only what
        // lies below it.
        if (auto* m = go->GetComponent<RectMask2D>(); m && m->IsEnabled()) {
            clips = true;
            pad = m->padding;
        } else if (auto* mk = go->GetComponent<Mask>(); mk && mk->IsEnabled() && !self) {
            clips = true;
        }
        if (clips) {
            if (const RectTransform* rt = RectTransform::Of(go)) {
                Rect r = RectTransformUtility::ScreenRect(rt, cam);
                // Padding is given in canvas units while the rectangle is in screen pixels: 10
                // units at a scale of 2 take off 20 pixels.
                const float s = g.GetCanvas() ? g.GetCanvas()->GetScaleFactor() : 1.f;
                r = Rect::MinMaxRect(r.XMin() + pad.x * s, r.YMin() + pad.y * s, r.XMax() - pad.z * s,
                                     r.YMax() - pad.w * s);
                if (!any) {
                    clip = r;
                } else {
                    clip = Rect::MinMaxRect(std::max(clip.XMin(), r.XMin()), std::max(clip.YMin(), r.YMin()),
                                            std::min(clip.XMax(), r.XMax()), std::min(clip.YMax(), r.YMax()));
                    // Masks that do not overlap give a negative size: x ranges 0 to 100 and 150 to
                    // 250 meet as 150 to 100. The result becomes an empty rectangle at 150.
                    if (clip.width < 0 || clip.height < 0) clip = Rect(clip.x, clip.y, 0, 0);
                }
                any = true;
            }
        }
        // Checked last, so masks on the root canvas itself still count.
        if (auto* c = go->GetComponent<Canvas>(); c && c->IsEnabled() && c->IsRootCanvas()) break;
    }
    return any;
}

// Purely geometric: the point must be in the rectangle and, when masks apply, in their common
// area, edges included. Neither colour nor raycastTarget_ is consulted.
bool Graphic::Raycast(const Vec2& screen, const Camera* cam) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam)) return false;
    Rect clip;
    if (ClipRectFor(*this, cam, clip) && !(screen.x >= clip.XMin() && screen.x <= clip.XMax() &&
                                           screen.y >= clip.YMin() && screen.y <= clip.YMax()))
        return false;
    return true;
}

// ---- Image ----

size_t Image::MeshKey() const {
    size_t h = Graphic::MeshKey();
    const Sprite* s = sprite_.Get();
    HashMix(h, static_cast<const void*>(s));
    if (s) {
        // The sprite's rectangle and texture size are mixed in as well as its address, because
        // both can change while the sprite object stays the same and the uvs depend on them.
        const Rect r = s->GetRect();
        HashMix(h, r.x);
        HashMix(h, r.y);
        HashMix(h, r.width);
        HashMix(h, r.height);
        if (s->GetTexture()) {
            HashMix(h, s->GetTexture()->GetWidth());
            HashMix(h, s->GetTexture()->GetHeight());
        }
    }
    HashMix(h, static_cast<int>(type_));
    HashMix(h, static_cast<int>(fillMethod_));
    HashMix(h, fillAmount_);
    HashMix(h, fillOrigin_);
    HashMix(h, fillClockwise_);
    HashMix(h, preserveAspect_);
    HashMix(h, fillCenter_);
    HashMix(h, border_.x);
    HashMix(h, border_.y);
    HashMix(h, border_.z);
    HashMix(h, border_.w);
    if (const RectTransform* rt = GetRectTransform()) {
        // The pivot matters because DrawRect uses it to place an image that keeps its aspect
        // ratio.
        HashMix(h, rt->GetPivot().x);
        HashMix(h, rt->GetPivot().y);
    }
    // Sliced borders scale with this value.
    if (const Canvas* c = GetCanvas()) HashMix(h, c->GetReferencePixelsPerUnit());
    return h;
}

Texture* Image::GetMainTexture() const {
    const Sprite* s = sprite_.Get();
    return s ? s->GetTexture().get() : nullptr;
}

namespace {
// Converts the sprite's pixel rectangle to texture fractions: x 64 and width 32 in a texture 256
// wide give 0.25 to 0.375. Without a sprite or texture the full 0 to 1 range is used.
void SpriteUv(const Sprite* s, Vec2& uvMin, Vec2& uvMax) {
    uvMin = Vec2(0);
    uvMax = Vec2(1);
    if (!s || !s->GetTexture()) return;
    const auto& tex = s->GetTexture();
    const Vec2 size(static_cast<float>(std::max(tex->GetWidth(), 1)),
                    static_cast<float>(std::max(tex->GetHeight(), 1)));
    const Rect r = s->GetRect();
    uvMin = r.Min() / size;
    uvMax = r.Max() / size;
}

// Canvas units per sprite pixel. With a reference of 100, a sprite of 200 pixels per unit gives
// 0.5, so 64 pixels become 32 units. A sprite value of zero or less falls back to 1 to avoid the
// division.
float SpriteScale(const Sprite* s, const Canvas* c) {
    const float ppu = s ? s->GetPixelsPerUnit() : 100.f;
    const float ref = c ? c->GetReferencePixelsPerUnit() : 100.f;
    return ppu > 0.f ? ref / ppu : 1.f;
}
}  // namespace

float Image::GetPreferredWidth() const {
    const Sprite* s = sprite_.Get();
    return s ? s->GetRect().width * SpriteScale(s, GetCanvas()) : 0.f;
}

float Image::GetPreferredHeight() const {
    const Sprite* s = sprite_.Get();
    return s ? s->GetRect().height * SpriteScale(s, GetCanvas()) : 0.f;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite_) return;
    // Joins the anchors first, because only then is the size delta the size itself and not an
    // addition to a stretched one.
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta(Vec2(GetPreferredWidth(), GetPreferredHeight()));
}

// Shrinks the rectangle to the sprite's aspect ratio and lets the pivot divide the spare space. A
// 2:1 sprite in a 100 x 100 rectangle with its pivot in the middle is drawn 50 high, starting 25
// up.
Rect Image::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect();
    const Sprite* s = sprite_.Get();
    if (!preserveAspect_ || !s || s->GetRect().height <= 0.f || r.height <= 0.f) return r;
    // The other types always use the full rectangle.
    if (type_ != ImageType::Simple && type_ != ImageType::Filled) return r;
    const float spriteRatio = s->GetRect().width / s->GetRect().height;
    const float rectRatio = r.width / r.height;
    const Vec2 pivot = rt->GetPivot();
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!GetRectTransform()) return;
    const Rect r = DrawRect();
    Vec2 uvMin, uvMax;
    SpriteUv(sprite_.Get(), uvMin, uvMax);
    const Color c = GetVertexColor();
    switch (type_) {
        case ImageType::Simple:
            Simple(vh, r, uvMin, uvMax, c);
            break;
        case ImageType::Sliced:
        case ImageType::Tiled:
            Sliced(vh, r, uvMin, uvMax, c);
            break;
        case ImageType::Filled:
            Filled(vh, r, uvMin, uvMax, c);
            break;
    }
}

void Image::Simple(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax,
                   const Color& c) const {
    vh.AddQuad(r.Min(), r.Max(), uvMin, uvMax, c);
}

// Cuts the rectangle into a 3 x 3 grid: the corners keep their border size, the edges stretch in
// one direction and the middle in both. Without a sprite, texture or border there is nothing to
// cut, and a plain quad is drawn.
void Image::Sliced(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax,
                   const Color& c) const {
    const Sprite* s = sprite_.Get();
    if (!s || border_ == Vec4(0.f) || !s->GetTexture()) {
        Simple(vh, r, uvMin, uvMax, c);
        return;
    }
    const float scale = SpriteScale(s, GetCanvas());
    Vec4 b = border_ * scale;  // l, b, r, t in canvas units
    // Borders wider than the rectangle shrink together.
    if (b.x + b.z > r.width && b.x + b.z > 0.f) {
        // Borders of 30 and 10 in a width of 20 give a factor of 0.5, so they become 15 and 5 and
        // meet exactly.
        const float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0.f) {
        const float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const Vec2 tex(static_cast<float>(s->GetTexture()->GetWidth()),
                   static_cast<float>(s->GetTexture()->GetHeight()));
    const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
    // Uses the unscaled border_, which is in texture pixels: 16 out of 64 is 0.25. Shrunken
    // borders thus still show the whole border artwork, only smaller.
    const float us[4] = {uvMin.x, uvMin.x + border_.x / tex.x, uvMax.x - border_.z / tex.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + border_.y / tex.y, uvMax.y - border_.w / tex.y, uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Drops cells without area, such as the middle column when the borders meet.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            vh.AddQuad(Vec2(xs[x], ys[y]), Vec2(xs[x + 1], ys[y + 1]), Vec2(us[x], vs[y]),
                       Vec2(us[x + 1], vs[y + 1]), c);
        }
}

void Image::Filled(VertexHelper& vh, const Rect& r, const Vec2& uvMin, const Vec2& uvMax,
                   const Color& c) const {
    const float f = fillAmount_;
    if (f <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
    // Takes the uv from a point's position in the full rectangle, so a partial fill crops the
    // sprite instead of squeezing it.
    auto uvAt = [&](const Vec2& p) { return uvMin + (uvMax - uvMin) * ((p - r.Min()) / r.Size()); };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        Vec2 mn = r.Min(), mx = r.Max();
        const float len = (mx[axis] - mn[axis]) * f;
        // Origin 1 fills from the right or top end. With x from 0 to 200 and an amount of 0.25, it
        // covers 150 to 200; any other origin covers 0 to 50.
        if (fillOrigin_ == 1)
            mn[axis] = mx[axis] - len;
        else
            mx[axis] = mn[axis] + len;
        vh.AddQuad(mn, mx, uvAt(mn), uvAt(mx), c);
        return;
    }
    // Radial: a fan from the centre along the rectangle's edge.
    Vec2 centre = r.Center();
    // Angles are in degrees, counterclockwise from the +x axis. startCw is where a clockwise sweep
    // begins.
    float span = 360.f, startCw = 0.f;
    // Keeps the origin within 0 to 3, so it can index the four-entry arrays below.
    const int o = fillOrigin_ & 3;
    if (fillMethod_ == FillMethod::Radial90) {
        const Vec2 corners[4] = {
            {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
        centre = corners[o];
        span = 90.f;
        // Origin 0 is the lower-left corner, from which the rectangle lies between 0 and 90
        // degrees; a clockwise sweep therefore begins at 90. Each further origin turns this by a
        // quarter.
        startCw = 90.f - 90.f * static_cast<float>(o);
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vec2 mids[4] = {{r.Center().x, r.YMin()},
                              {r.XMin(), r.Center().y},
                              {r.Center().x, r.YMax()},
                              {r.XMax(), r.Center().y}};
        centre = mids[o];
        span = 180.f;
        // From the middle of the bottom edge, origin 0, the rectangle spans 180 down to 0 degrees.
        startCw = 180.f - 90.f * static_cast<float>(o);
    } else {
        // Origin 0 starts at the bottom, 1 on the right, 2 at the top and 3 on the left.
        startCw = -90.f + 90.f * static_cast<float>(o);
    }
    const bool cw = fillClockwise_;
    // A counterclockwise quarter or half begins at the other end of the same arc: for Radial90 at
    // origin 0 that is 0 instead of 90. A full turn starts at the same angle either way.
    const float start = cw ? startCw : (span == 360.f ? startCw : startCw - span);
    const float sweep = span * f;
    // Follows a ray from the centre to the nearest side of the rectangle that it runs towards.
    auto edgePoint = [&](float deg) {
        Vec2 d(std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f));
        // In float, the cosine of 90 degrees is a tiny negative number, not 0. With the centre on
        // the left edge, that side would be hit at distance 0 and the point would collapse onto
        // the centre.
        if (std::abs(d.x) < 1e-5f) d.x = 0.f;
        if (std::abs(d.y) < 1e-5f) d.y = 0.f;
        float t = INFINITY;
        if (d.x > 0) t = std::min(t, (r.XMax() - centre.x) / d.x);
        if (d.x < 0) t = std::min(t, (r.XMin() - centre.x) / d.x);
        if (d.y > 0) t = std::min(t, (r.YMax() - centre.y) / d.y);
        if (d.y < 0) t = std::min(t, (r.YMin() - centre.y) / d.y);
        if (!std::isfinite(t) || t < 0.f) t = 0.f;
        return centre + d * t;
    };
    struct P {
        // Degrees travelled from the start in the sweep's own direction, which makes it the sort
        // key in both directions.
        float rel;
        Vec2 p;
    };
    std::vector<P> pts;
    pts.push_back({0.f, edgePoint(start)});
    const Vec2 corners[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    // Corners passed by the sweep become outline points, or the fan would cut straight across
    // them. In a square half filled clockwise from the bottom, the left corners lie at 45 and 135
    // and are kept; the right ones, at 225 and 315, lie beyond the sweep of 180.
    for (const Vec2& k : corners) {
        const Vec2 v = k - centre;
        // For Radial90 the centre is itself a corner and has no direction.
        if (glm::length(v) < 1e-4f) continue;
        const float ang = std::atan2(v.y, v.x) * 180.f / kPi;
        float rel = cw ? start - ang : ang - start;
        rel = std::fmod(rel, 360.f);
        if (rel < 0.f) rel += 360.f;
        // The small margin leaves out corners that coincide with the start or end point, which are
        // added separately.
        if (rel > 1e-3f && rel < sweep - 1e-3f) pts.push_back({rel, k});
    }
    pts.push_back({sweep, edgePoint(cw ? start - sweep : start + sweep)});
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.rel < b.rel; });
    const int ci = vh.AddVert(Vec3(centre, 0), c, uvAt(centre));
    int prev = vh.AddVert(Vec3(pts[0].p, 0), c, uvAt(pts[0].p));
    // Each point after the first closes one triangle with the centre, so four outline points make
    // three triangles.
    for (size_t i = 1; i < pts.size(); ++i) {
        const int cur = vh.AddVert(Vec3(pts[i].p, 0), c, uvAt(pts[i].p));
        vh.AddTriangle(ci, prev, cur);
        prev = cur;
    }
}

// ---- RawImage ----

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Rect r = rt->GetRect();
    vh.AddQuad(r.Min(), r.Max(), uvRect_.Min(), uvRect_.Max(), GetVertexColor());
}

size_t RawImage::MeshKey() const {
    // The texture is left out of the key because the vertices do not depend on it; the uv
    // rectangle does shape them.
    size_t h = Graphic::MeshKey();
    HashMix(h, uvRect_.x);
    HashMix(h, uvRect_.y);
    HashMix(h, uvRect_.width);
    HashMix(h, uvRect_.height);
    return h;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    const Texture* t = texture_.Get();
    if (!rt || !t) return;
    rt->SetAnchorMax(rt->GetAnchorMin());
    // Sizes the rectangle to the visible part: a uv width of 0.5 on a texture 256 wide gives 128.
    rt->SetSizeDelta(Vec2(static_cast<float>(t->GetWidth()) * uvRect_.width,
                          static_cast<float>(t->GetHeight()) * uvRect_.height));
}

// ---- Effects and masks ----

void BaseMeshEffect::OnEnable() {
    // Graphic::MeshKey finds effects through this index, so an effect has to be in it for its
    // changes to trigger a rebuild.
    ComponentIndex<BaseMeshEffect>::Add(this);
}
void BaseMeshEffect::OnDisable() {
    ComponentIndex<BaseMeshEffect>::Remove(this);
}
void RectMask2D::OnEnable() {
    ComponentIndex<RectMask2D>::Add(this);
}
void RectMask2D::OnDisable() {
    ComponentIndex<RectMask2D>::Remove(this);
}
void Mask::OnEnable() {
    ComponentIndex<Mask>::Add(this);
}
void Mask::OnDisable() {
    ComponentIndex<Mask>::Remove(this);
}

void Shadow::AppendCopy(VertexHelper& vh, size_t vertCount, size_t indexCount, const Vec2& offset) const {
    // Copies of the first vertCount vertices (the graphic's own), placed before nothing: appended, and the
    // caller rotates them to the front so they draw underneath.
    const uint32_t base = static_cast<uint32_t>(vh.verts.size());
    for (size_t i = 0; i < vertCount; ++i) {
        // Copied by value because push_back may move the array that the source vertex lives in.
        UiVertex v = vh.verts[i];
        v.position += Vec3(offset, 0.f);
        // With useGraphicAlpha, an effect alpha of 0.5 over a vertex alpha of 0.8 gives 0.4, so
        // the effect fades along with the graphic.
        const float a = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
        v.color = Color(effectColor.r, effectColor.g, effectColor.b, a);
        vh.verts.push_back(v);
    }
    for (size_t i = 0; i < indexCount; ++i)
        vh.indices.push_back(vh.indices[i] + base);
}

namespace {
// Moves everything after the first `verts` / `indices` in front of them (effects draw behind).
void RotateBehind(VertexHelper& vh, size_t verts, size_t indices) {
    // With 4 original vertices and 4 copies, indices 4 to 7 become 0 to 3 and 0 to 3 become 4 to
    // 7, matching the rotated vertices. The index list is then rotated as well, since its order
    // decides what is drawn first.
    const uint32_t n = static_cast<uint32_t>(verts);
    const uint32_t extra = static_cast<uint32_t>(vh.verts.size() - verts);
    std::rotate(vh.verts.begin(), vh.verts.begin() + static_cast<long>(verts), vh.verts.end());
    for (uint32_t& i : vh.indices)
        i = i >= n ? i - n : i + extra;
    std::rotate(vh.indices.begin(), vh.indices.begin() + static_cast<long>(indices), vh.indices.end());
}
}  // namespace

size_t Shadow::EffectKey() const {
    size_t h = 0;
    // The address makes replacing one effect with another of equal settings count as a change.
    HashMix(h, static_cast<const void*>(this));
    HashMixColor(h, effectColor);
    HashMix(h, effectDistance.x);
    HashMix(h, effectDistance.y);
    HashMix(h, useGraphicAlpha);
    return h;
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    // The counts are taken before anything is appended, so they mark where the graphic's own
    // geometry ends.
    const size_t nv = vh.verts.size(), ni = vh.indices.size();
    if (nv == 0) return;
    AppendCopy(vh, nv, ni, effectDistance);
    RotateBehind(vh, nv, ni);
}

// Draws four copies, one towards each diagonal, all taken from the first nv vertices. The rotation
// must wait until all four exist, because it moves the originals away from the front. A quad of 4
// vertices ends up with 20.
void Outline::ModifyMesh(VertexHelper& vh) {
    const size_t nv = vh.verts.size(), ni = vh.indices.size();
    if (nv == 0) return;
    const Vec2 d = effectDistance;
    for (const Vec2& o : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)})
        AppendCopy(vh, nv, ni, o);
    RotateBehind(vh, nv, ni);
}

}  // namespace engine::ui

ENGINE_ENUM(engine::ui::ImageType, "ImageType", {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3});
ENGINE_ENUM(engine::ui::FillMethod, "FillMethod", {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2},
            {"Radial180", 3}, {"Radial360", 4});

// tint_ and crossAlpha_, which GetVertexColor also multiplies in, are not among the registered
// fields.
ENGINE_TYPE(engine::ui::Graphic, "UI.Graphic", engine::Component) {
    using G = engine::ui::Graphic;
    t.Field("color", &G::color_);
    t.Field("raycastTarget", &G::raycastTarget_);
    t.Field("material", &G::material_);
}

ENGINE_TYPE(engine::ui::Image, "UI.Image", engine::ui::Graphic) {
    using I = engine::ui::Image;
    t.Field("sprite", &I::sprite_);
    t.Field("type", &I::type_);
    t.Field("fillMethod", &I::fillMethod_);
    t.Field("fillAmount", &I::fillAmount_);
    t.Field("fillOrigin", &I::fillOrigin_);
    t.Field("fillClockwise", &I::fillClockwise_);
    t.Field("preserveAspect", &I::preserveAspect_);
    t.Field("fillCenter", &I::fillCenter_);
    t.Field("border", &I::border_);
    t.Method("SetNativeSize", &I::SetNativeSize);
}

ENGINE_TYPE(engine::ui::RawImage, "UI.RawImage", engine::ui::Graphic) {
    using R = engine::ui::RawImage;
    t.Field("texture", &R::texture_);
}

ENGINE_TYPE(engine::ui::RectMask2D, "UI.RectMask2D", engine::Component) {
    t.Field("padding", &engine::ui::RectMask2D::padding);
}

ENGINE_TYPE(engine::ui::Mask, "UI.Mask", engine::Component) {
    t.Field("showMaskGraphic", &engine::ui::Mask::showMaskGraphic);
}

ENGINE_TYPE(engine::ui::BaseMeshEffect, "UI.BaseMeshEffect", engine::Component) {}

ENGINE_TYPE(engine::ui::Shadow, "UI.Shadow", engine::ui::BaseMeshEffect) {
    using S = engine::ui::Shadow;
    t.Field("effectColor", &S::effectColor);
    t.Field("effectDistance", &S::effectDistance);
    t.Field("useGraphicAlpha", &S::useGraphicAlpha);
}

// Has no fields of its own; its colour, distance and alpha setting are those registered for
// Shadow.
ENGINE_TYPE(engine::ui::Outline, "UI.Outline", engine::ui::Shadow) {}
