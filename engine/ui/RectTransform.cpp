/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local x/y for the
 * Transform, and maps screen points onto that rectangle. The fields and the Transform both hold
 * the position: written_ remembers the last x/y agreed between them, so a differing Transform is
 * read back as a new anchored position. Setters that change the rectangle sync the tree, edit the
 * fields, then apply the tree, in that order. Sizes come from the parent chain on each query,
 * while the utilities at the end build on the resulting corners and local rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"

namespace engine::ui {

RectTransform::RectTransform() {
    SetFrameCallbacks(0);
}

RectTransform* RectTransform::Of(const GameObject* go) {
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Of(const Component* c) {
    return c ? Of(c->GetGameObject()) : nullptr;
}

// A nonzero anchored position wins over the Transform; only a zero one is replaced by the place
// the object already has.
void RectTransform::Awake() {
    // A rectangle added to an object that already sits somewhere keeps that place.
    if (fieldsAuthoritative_ && anchored_ == Vec2(0.f)) {
        if (const Transform* t = GetTransform()) {
            const Vec3 lp = t->GetLocalPosition();
            if (lp.x != 0.f || lp.y != 0.f) {
                anchored_ = Vec2(lp) - ReferencePoint();
                written_ = Vec2(lp);
                fieldsAuthoritative_ = false;
            }
        }
    }
}

// Looks at the immediate parent only. A rectangle under a plain object therefore has no parent
// rectangle, and its parent size and reference point are zero.
RectTransform* RectTransform::GetParentRect() const {
    const Transform* t = GetTransform();
    const Transform* p = t ? t->GetParent() : nullptr;
    if (!p) return nullptr;
    // Looked up once per parent: asked for on every rectangle query.
    if (p == parentSeen_)
        if (RectTransform* cached = parentRect_.Get()) return cached;
    // A parent found without a rectangle is looked up again on the next call, so one added to it
    // later is noticed.
    RectTransform* r = Of(p->GetGameObject());
    parentSeen_ = p;
    parentRect_ = r;
    return r;
}

Vec2 RectTransform::GetParentSize() const {
    const RectTransform* p = GetParentRect();
    return p ? p->GetRect().Size() : Vec2(0.f);
}

// The point between the anchors, weighted by the pivot, from which the anchored position is
// measured. With an 800 x 600 parent pivoted at its centre and both anchors at (0, 1), it is
// (-400, 300); an anchored position of (20, -20) then gives local (-380, 280).
Vec2 RectTransform::ReferencePoint() const {
    const RectTransform* p = GetParentRect();
    if (!p) return Vec2(0.f);
    const Rect pr = p->GetRect();
    const Vec2 amin = pr.Position() + anchorMin_ * pr.Size();
    const Vec2 amax = pr.Position() + anchorMax_ * pr.Size();
    return amin + (amax - amin) * pivot_;
}

void RectTransform::SyncFromTransform() const {
    // While the fields are authoritative, as after loading, the Transform's x/y is ignored until
    // the first apply.
    if (fieldsAuthoritative_) return;
    const Transform* t = GetTransform();
    if (!t) return;
    const Vec3 lp = t->GetLocalPosition();
    if (lp.x != written_.x || lp.y != written_.y) {
        anchored_ = Vec2(lp) - ReferencePoint();
        written_ = Vec2(lp);
    }
}

// Before a rectangle changes, the hand moves below it are read against the rectangles they were made in.
void RectTransform::SyncTree() const {
    SyncFromTransform();
    if (const Transform* t = GetTransform())
        for (const Transform* c : t->Children())
            if (const RectTransform* rt = Of(c->GetGameObject())) rt->SyncTree();
}

Vec2 RectTransform::GetAnchoredPosition() const {
    SyncFromTransform();
    return anchored_;
}

void RectTransform::ApplyToTransform() {
    // Must come before the write below, which would otherwise overwrite a move made by hand on the
    // Transform.
    SyncFromTransform();
    fieldsAuthoritative_ = false;
    Transform* t = GetTransform();
    if (!t) return;
    const Vec2 want = ReferencePoint() + anchored_;
    const Vec3 lp = t->GetLocalPosition();
    // Local z is kept, and an unchanged position is not written again.
    if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition(Vec3(want, lp.z));
    written_ = want;
}

void RectTransform::ApplyTree() {
    ApplyToTransform();
    Transform* t = GetTransform();
    if (!t) return;
    // Descent stops at a child without a rectangle; anything below it does not depend on this
    // one's size.
    for (Transform* c : t->Children())
        if (RectTransform* rt = Of(c->GetGameObject())) rt->ApplyTree();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    // Refreshes written_ first; otherwise the sync inside ApplyToTransform could take a pending
    // hand move and replace the new value. Children need no update, since their reference points
    // depend on this rectangle's size and pivot, not its position.
    SyncFromTransform();
    anchored_ = v;
    ApplyToTransform();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    SyncTree();
    anchorMin_ = v;
    ApplyTree();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
    SyncTree();
    anchorMax_ = v;
    ApplyTree();
}

void RectTransform::SetPivot(const Vec2& v) {
    SyncTree();
    pivot_ = v;
    ApplyTree();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    SyncTree();
    sizeDelta_ = v;
    ApplyTree();
}

Rect RectTransform::GetRect() const {
    // The anchors' share of the parent plus the size delta: a parent width of 800, anchors 0 to 1
    // and a delta of -40 give 760, spanning -380 to 380 with a centred pivot.
    const Vec2 size = GetParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_ * size, size);
}

Vec2 RectTransform::GetOffsetMin() const {
    return GetAnchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. Raising x by 10 with pivot
// 0.5 shrinks the width by 10 and shifts the anchored position by 5, so the right offset changes
// by 5 - 5 = 0.
void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 offset = v - GetOffsetMin();
    SyncTree();
    sizeDelta_ -= offset;
    anchored_ += offset * (Vec2(1.f) - pivot_);
    ApplyTree();
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 offset = v - GetOffsetMax();
    SyncTree();
    sizeDelta_ += offset;
    anchored_ += offset * pivot_;
    ApplyTree();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vec3(r.XMin(), r.YMin(), 0), Vec3(r.XMin(), r.YMax(), 0), Vec3(r.XMax(), r.YMax(), 0),
            Vec3(r.XMax(), r.YMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> c = GetLocalCorners();
    if (const Transform* t = GetTransform()) {
        const Mat4& m = t->GetLocalToWorldMatrix();
        for (Vec3& v : c)
            v = Vec3(m * Vec4(v, 1.f));
    }
    return c;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i)
        out[i] = c[static_cast<size_t>(i)];
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    SyncTree();
    const float parent = GetParentSize()[i];
    // Inverts the size formula in GetRect: for 300 across an 800 parent with anchors 0 to 1, the
    // delta becomes -500.
    sizeDelta_[i] = size - parent * (anchorMax_[i] - anchorMin_[i]);
    ApplyTree();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    SyncTree();
    const float a = end ? 1.f : 0.f;
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // Insets count inward from the edge, hence the negative sign at the top and right. Right edge,
    // inset 10, size 100, pivot 0.5: the anchored position is -60, putting the rectangle's right
    // side at -10.
    anchored_[axis] = end ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
    ApplyTree();
}

namespace RectTransformUtility {

Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera) return Vec2(world);
    return Vec2(camera->WorldToScreenPoint(world));
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vec2& screen, const Camera* camera,
                                        Vec3& world) {
    // The output is zeroed first, so it holds a defined value even when the function returns
    // false.
    world = Vec3(0.f);
    if (!rect || !rect->GetTransform()) return false;
    const Transform* t = rect->GetTransform();
    if (!camera) {
        // Overlay canvases: world space is screen pixels; meet the rectangle's plane along +Z.
        const Ray ray(Vec3(screen, -1000.f), Vec3(0, 0, 1));
        const Plane plane(t->GetRotation() * Vec3(0, 0, -1), t->GetPosition());
        float d = 0.f;
        if (!plane.Raycast(ray, d)) {
            // Without a hit, the screen point itself is used at the rectangle's depth, so the
            // camera-less path still succeeds.
            world = Vec3(screen, t->GetPosition().z);
            return true;
        }
        world = ray.GetPoint(d);
        return true;
    }
    const Ray ray = camera->ScreenPointToRay(Vec3(screen, 0.f));
    const Plane plane(t->GetRotation() * Vec3(0, 0, -1), t->GetPosition());
    float d = 0.f;
    if (!plane.Raycast(ray, d)) return false;
    world = ray.GetPoint(d);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vec2& screen, const Camera* camera,
                                        Vec2& local) {
    local = Vec2(0.f);
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    local = Vec2(rect->GetTransform()->InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, const Vec2& screen, const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect->GetRect();
    // Compared in local space, so a rotated or scaled rectangle is tested by its own shape rather
    // than its screen bounding box. Points on the border count as inside.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Rect ScreenRect(const RectTransform* rect, const Camera* camera) {
    if (!rect) return {};
    const auto c = rect->GetWorldCorners();
    // Starting from inverted infinities lets the first corner set both bounds. All four corners
    // are needed because rotation can make any of them the extreme.
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& w : c) {
        const Vec2 s = WorldToScreenPoint(camera, w);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace RectTransformUtility

}  // namespace engine::ui

// Only the five placement fields are registered. OnBeforeSerialize folds hand moves into anchored_
// beforehand, and OnAfterDeserialize makes the loaded fields win over the Transform.
ENGINE_TYPE(engine::ui::RectTransform, "UI.RectTransform", engine::Component) {
    using R = engine::ui::RectTransform;
    t.Field("anchorMin", &R::anchorMin_);
    t.Field("anchorMax", &R::anchorMax_);
    t.Field("pivot", &R::pivot_);
    t.Field("anchoredPosition", &R::anchored_);
    t.Field("sizeDelta", &R::sizeDelta_);
}
