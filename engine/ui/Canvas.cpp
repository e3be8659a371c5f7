/*
 * Places root canvases on the screen or in front of a camera, and answers what the canvases and
 * groups above an object decide for it. Lookups climb the transform parents through
 * ComponentIndex, where canvases and groups are entered in OnEnable and taken out in OnDisable, so
 * disabled ones have no influence. Nested canvases read render mode, scale factor and pixel
 * rectangle from their root. UpdateRootPlacement needs the scale factor first, because the root's
 * size and transform scale both follow from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiIndex.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// A function-local static is built on first use, so registering does not depend on the order in
// which static objects are constructed.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() {
    SetFrameCallbacks(0);
}

// registered_ tells whether OnDisable has already removed this canvas, so both ways of leaving end
// with no stale pointer in the list or the index.
Canvas::~Canvas() {
    if (registered_) {
        std::erase(Registry(), this);
        ComponentIndex<Canvas>::Remove(this);
    }
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Find()) ui->UpdateCanvases();
}

// The flag keeps a repeated call from entering the same canvas twice.
void Canvas::OnEnable() {
    if (!registered_) {
        Registry().push_back(this);
        ComponentIndex<Canvas>::Add(this);
    }
    registered_ = true;
    EnsureUiSystem(*this);
}

void Canvas::OnDisable() {
    if (registered_) {
        std::erase(Registry(), this);
        ComponentIndex<Canvas>::Remove(this);
    }
    registered_ = false;
}

// The search starts at the object itself, so a canvas on it wins over those above. A null object
// gives null.
Canvas* Canvas::FindFor(const GameObject* go) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent())
        if (Canvas* c = ComponentIndex<Canvas>::First(t->GetGameObject())) return c;
    return nullptr;
}

// The search starts at the parent, since this canvas would otherwise find itself. Disabled
// canvases are not in the index, so a nested canvas counts as a root while those above it are
// disabled.
bool Canvas::IsRootCanvas() const {
    const Transform* t = GetTransform();
    return !(t && t->GetParent() && FindFor(t->GetParent()->GetGameObject()));
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* c = this;
    while (!c->IsRootCanvas()) {
        // The parent can be dereferenced here because IsRootCanvas returns false only when there
        // is one.
        Canvas* up = FindFor(c->GetTransform()->GetParent()->GetGameObject());
        if (!up) break;
        c = up;
    }
    return c;
}

// Climbs until a canvas overrides sorting or is the root. With root A at order 0, B below it
// overriding with 5 and a plain C below B, C sorts with 5.
Canvas* Canvas::GetSortingCanvas() {
    Canvas* c = this;
    while (!c->overrideSorting_ && !c->IsRootCanvas()) {
        Canvas* up = FindFor(c->GetTransform()->GetParent()->GetGameObject());
        if (!up) break;
        c = up;
    }
    return c;
}

RenderMode Canvas::GetRenderMode() const {
    // The cast is needed only because GetRootCanvas is not const; the root is just read.
    const Canvas* root = const_cast<Canvas*>(this)->GetRootCanvas();
    return root->renderMode_;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->GetRootCanvas();
    return root->scaleFactor_;
}

Camera* Canvas::GetEventCamera() {
    Canvas* root = GetRootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera_.Get();  // none: drawn as an overlay
        case RenderMode::WorldSpace:
            // World space needs a camera to turn screen points into rays, so the main camera
            // stands in when none is set.
            return root->worldCamera_ ? root->worldCamera_.Get() : Camera::Main();
    }
    return nullptr;
}

Rect Canvas::GetPixelRect() {
    Canvas* root = GetRootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera && root->worldCamera_)
        return root->worldCamera_->GetPixelRect();
    return Rect(0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void Canvas::UpdateRootPlacement() {
    if (!IsRootCanvas()) return;
    GameObject* go = GetGameObject();
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) rt = go->AddComponent<RectTransform>();
    if (!rt) return;
    // A world-space canvas keeps its own position and size; just its scale factor is refreshed
    // before the rectangles are applied.
    if (renderMode_ == RenderMode::WorldSpace) {
        if (auto* scaler = GetComponent<CanvasScaler>())
            scaleFactor_ = scaler->scaleFactor > 0 ? scaler->scaleFactor : 1.f;
        rt->ApplyTree();
        return;
    }
    const Rect px = GetPixelRect();
    // At least one pixel each way keeps the division by size.y and the scaler's logarithms finite
    // when the window has no area.
    const Vec2 size(std::max(px.width, 1.f), std::max(px.height, 1.f));
    // Must come before s is read below. Without an enabled scaler the canvas keeps the factor it
    // already has.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
        scaleFactor_ = scaler->ComputeScaleFactor(size);
        referencePixelsPerUnit_ = scaler->referencePixelsPerUnit;
    }
    const float s = scaleFactor_;
    Transform* t = GetTransform();
    // The root fills the screen in canvas units; its anchors are not used.
    if (rt->GetAnchorMin() != Vec2(0.f)) rt->SetAnchorMin(Vec2(0.f));
    if (rt->GetAnchorMax() != Vec2(0.f)) rt->SetAnchorMax(Vec2(0.f));
    if (rt->GetPivot() != Vec2(0.5f)) rt->SetPivot(Vec2(0.5f));
    // Dividing by the factor gives the size in canvas units: 1080 x 1920 pixels at 0.96 become
    // 1125 x 2000.
    if (rt->GetSizeDelta() != size / s) rt->SetSizeDelta(size / s);
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (!cam) {
        // Overlay: world units are screen pixels.
        t->SetPositionAndRotation(Vec3(px.x + size.x * 0.5f, px.y + size.y * 0.5f, 0.f),
                                  Quaternion::Identity());
        t->SetLocalScale(Vec3(s, s, 1.f));
    } else {
        const Transform* ct = cam->GetTransform();
        const float d = planeDistance_;
        // Height of the camera's view at the canvas plane. In perspective it grows with the
        // distance: 60 degrees at 100 units gives 2 * 100 * tan(30°), about 115.5. Orthographic
        // height does not depend on d.
        const float worldHeight =
            cam->IsOrthographic() ? 2.f * cam->GetOrthographicSize()
                                  : 2.f * d * std::tan(cam->GetFieldOfView() * 0.5f * 3.14159265f / 180.f);
        const float unitsPerPixel = worldHeight / size.y;
        // Sharing the camera's rotation keeps the canvas parallel to the picture, d units in front
        // of it.
        t->SetPositionAndRotation(ct->GetPosition() + ct->Forward() * d, ct->GetRotation());
        t->SetLocalScale(Vec3(unitsPerPixel * s, unitsPerPixel * s, unitsPerPixel * s));
    }
    // Keep the root's own position derived from the placement above.
    rt->SetAnchoredPosition(Vec2(t->GetLocalPosition()));
    rt->ApplyTree();
}

float CanvasScaler::ComputeScaleFactor(const Vec2& screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0.f ? scaleFactor : 1.f;
        case ScaleMode::ConstantPhysicalSize: {
            // A screen that reports no dpi is taken to have physicalUnitDpi, which gives a factor
            // of 1 when that is positive. A 192 dpi screen against 96 gives 2.
            const float dpi = Screen::Dpi() > 0.f ? Screen::Dpi() : physicalUnitDpi;
            return dpi / (physicalUnitDpi > 0.f ? physicalUnitDpi : 96.f);
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Without a usable reference there is no ratio to take, so units stay pixels.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    const float rx = screen.x / referenceResolution.x;
    const float ry = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio leaves the canvas at least as large as the reference on both axes;
            // Shrink takes the larger one, so it is at most as large.
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5
    // give 2^0 = 1, where a plain average would give 1.25.
    const float lg = std::log2(rx) * (1.f - m) + std::log2(ry) * m;
    return std::pow(2.f, lg);
}

namespace {
// Visits groups from the object upwards until f returns false or a group ignores its parents. That
// group is itself visited first, so its own settings still count.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
        bool stop = false;
        ComponentIndex<CanvasGroup>::ForEach(t->GetGameObject(), [&](CanvasGroup* g) {
            // ForEach goes on to the object's other groups after a stop, so the flag turns those
            // calls into no-ops.
            if (stop) return;
            if (!f(*g) || g->GetIgnoreParentGroups()) stop = true;
        });
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::OnEnable() {
    ComponentIndex<CanvasGroup>::Add(this);
}

void CanvasGroup::OnDisable() {
    ComponentIndex<CanvasGroup>::Remove(this);
}

// Multiplies every group reached, so 0.5 inside 0.5 gives 0.25. With no group the result is 1.
float CanvasGroup::AlphaFor(const GameObject* go) {
    float a = 1.f;
    ForGroups(go, [&](const CanvasGroup& g) {
        a *= g.GetAlpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        on = on && g.IsInteractable();
        // Returning false ends the climb at the first group that is off, as nothing higher could
        // turn it on again.
        return on;
    });
    return on;
}

// Same rule as InteractableFor: one blocking-off group within reach is enough, and no group means
// true.
bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        on = on && g.GetBlocksRaycasts();
        return on;
    });
    return on;
}

}  // namespace engine::ui

// The numbers repeat the enumerators' values in the header, so both must change together.
ENGINE_ENUM(engine::ui::RenderMode, "RenderMode", {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1},
            {"WorldSpace", 2});
ENGINE_ENUM(engine::ui::ScaleMode, "ScaleMode", {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1},
            {"ConstantPhysicalSize", 2});
ENGINE_ENUM(engine::ui::ScreenMatchMode, "ScreenMatchMode", {"MatchWidthOrHeight", 0}, {"Expand", 1},
            {"Shrink", 2});

// registered_ is left out because it mirrors list membership at run time and is not a setting.
ENGINE_TYPE(engine::ui::Canvas, "UI.Canvas", engine::Component) {
    using C = engine::ui::Canvas;
    t.Field("renderMode", &C::renderMode_);
    t.Field("worldCamera", &C::worldCamera_);
    t.Field("planeDistance", &C::planeDistance_);
    t.Field("sortingOrder", &C::sortingOrder_);
    t.Field("overrideSorting", &C::overrideSorting_);
    t.Field("scaleFactor", &C::scaleFactor_);
    t.Field("referencePixelsPerUnit", &C::referencePixelsPerUnit_);
}

ENGINE_TYPE(engine::ui::CanvasScaler, "UI.CanvasScaler", engine::Component) {
    using S = engine::ui::CanvasScaler;
    t.Field("uiScaleMode", &S::uiScaleMode);
    t.Field("scaleFactor", &S::scaleFactor);
    t.Field("referenceResolution", &S::referenceResolution);
    t.Field("screenMatchMode", &S::screenMatchMode);
    t.Field("matchWidthOrHeight", &S::matchWidthOrHeight);
    t.Field("referencePixelsPerUnit", &S::referencePixelsPerUnit);
}

ENGINE_TYPE(engine::ui::CanvasGroup, "UI.CanvasGroup", engine::Component) {
    using G = engine::ui::CanvasGroup;
    t.Field("alpha", &G::alpha_);
    t.Field("interactable", &G::interactable_);
    t.Field("blocksRaycasts", &G::blocksRaycasts_);
    t.Field("ignoreParentGroups", &G::ignoreParentGroups_);
}
