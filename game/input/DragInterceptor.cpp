/*
 * Recognises a quick swipe along one axis that begins inside its rectangle, and raises OnDrag at
 * most once per press. Update arms the gesture on the press, then on held frames checks elapsed
 * time, sideways drift and distance covered, in that order. Distances are divided by the pointer
 * area's width or height, so the thresholds are fractions and not pixels.
 */
#include "game/input/DragInterceptor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/Pointer.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Screen point of a world corner: overlay canvases draw in pixels, the others through their camera.
Vec2 ToScreen(const engine::GameObject* go, const Vec3& world) {
    const engine::ui::Canvas* canvas = go->GetComponentInParent<engine::ui::Canvas>();
    if (canvas && canvas->GetRenderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
        if (engine::Camera* cam = canvas->GetWorldCamera()) return Vec2(cam->WorldToScreenPoint(world));
    return Vec2(world);
}
}  // namespace

// Corners 0 and 2 are opposite each other and span the rectangle. With x from 100 to 300, a
// pointer at 150 gives 0.25. A rectangle without width or height returns false before the division
// and leaves out untouched.
bool DragInterceptor::Normalised(Vec2 screen, Vec2& out) const {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt) return false;
    const auto c = rt->GetWorldCorners();
    const Vec2 lo = ToScreen(GetGameObject(), c[0]);
    const Vec2 hi = ToScreen(GetGameObject(), c[2]);
    if (hi.x == lo.x || hi.y == lo.y) return false;
    out = Vec2((screen.x - lo.x) / (hi.x - lo.x), (screen.y - lo.y) / (hi.y - lo.y));
    return true;
}

void DragInterceptor::Update() {
    const Vec2 p = Pointer::Position();
    const float now = engine::Time::GetTime();
    if (Pointer::Down()) {
        Vec2 n;
        validDrag = Normalised(p, n) && n.x >= 0.f && n.x <= 1.f && n.y >= 0.f && n.y <= 1.f;
        startDragPosition = Vec3(p, 0.f);
        startDragTime = now;
        return;
    }
    if (!Pointer::Held() || !validDrag) return;
    if (now - startDragTime > dragTime) return;
    const float w = Pointer::Width(), h = Pointer::Height();
    if (w <= 0.f || h <= 0.f) return;
    const float dx = std::fabs(p.x - startDragPosition.x), dy = std::fabs(p.y - startDragPosition.y);
    // Too much drift ends the gesture for this press. For a horizontal swipe on a height of 2000,
    // a dy of 40 gives 0.02 and reaches the default limit.
    const float cross = horizontal ? dy / h : dx / w;
    if (cross >= maxOtherDirectionDelta) {
        validDrag = false;
        return;
    }
    float movement;
    // If the other axis leads, the frame is skipped without cancelling, so a later frame of the
    // same press can still count.
    if (horizontal && dy < dx)
        movement = dx / w;
    else if (!horizontal && dy > dx)
        movement = dy / h;
    else
        return;
    if (movement >= dragDelta) {
        OnDrag.Invoke(Vec2(startDragPosition), p);
        // Disarms the gesture, so holding on after the swipe does not raise the event again.
        validDrag = false;
    }
}

ENGINE_TYPE(DragInterceptor, "DragInterceptor", engine::Component) {
    t.Field("horizontal", &DragInterceptor::horizontal);
    t.Field("dragDelta", &DragInterceptor::dragDelta);
    t.Field("dragTime", &DragInterceptor::dragTime);
    t.Field("maxOtherDirectionDelta", &DragInterceptor::maxOtherDirectionDelta);
}
