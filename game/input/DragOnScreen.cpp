/*
 * Follows the pointer with a brush, moving it on a plane in front of the camera and leaning it
 * with the averaged pointer speed. Update feeds the latch on rendered frames and FixedUpdate takes
 * the press from it, so a press between two fixed steps is still seen. From there
 * PlaceUnderPointer sets the position through PlaneHit and ScreenClamp, and the rotation is eased
 * separately whether or not a drag is running. Awake stores the rest pose that Reset and the
 * easing return to.
 */
#include "game/input/DragOnScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void DragOnScreen::Awake() {
    if (engine::GameObject* b = brush.Get()) {
        defaultBrushPosition = b->GetTransform()->GetPosition();
        defaultBrushRotation = b->GetTransform()->GetRotation();
    }
    // At least one slot, so a setting of zero or less still gives a usable buffer.
    brushInstantVelocity =
        std::make_unique<Brae::Containers::CircularBuffer<Vec2>>(std::max(1, brushRotationCircularBuffer));
}

// Falls back to the main camera, which may be missing too, so callers check for null.
engine::Camera* DragOnScreen::Cam() {
    if (!cam.Get()) return engine::Camera::Main();
    return cam.Get();
}

bool DragOnScreen::isDragging() const {
    return Pointer::Held() && validDrag;
}

// Intersects the pointer's ray with a plane facing the camera at brushDistToCam. For a ray from
// the camera's position with distance 1 and denom 0.8, t is 1.25. Rays parallel to the plane or
// meeting it behind their origin return false and leave hit unset.
bool DragOnScreen::PlaneHit(Vec2 screen, Vec3& hit) {
    engine::Camera* c = Cam();
    if (!c) return false;
    engine::Transform* ct = c->GetTransform();
    const Vec3 n = ct->Forward();
    const Vec3 p0 = ct->GetPosition() + n * brushDistToCam;
    const engine::Ray ray = c->ScreenPointToRay(Vec3(screen, 0.f));
    const float denom = glm::dot(ray.direction, n);
    if (engine::Mathf::Approximately(denom, 0.f)) return false;
    const float t = glm::dot(p0 - ray.origin, n) / denom;
    if (t <= 0.f) return false;
    hit = ray.origin + ray.direction * t;
    return true;
}

void DragOnScreen::PlaceUnderPointer() {
    engine::GameObject* b = brush.Get();
    if (!b) return;
    Vec2 screen = Pointer::Position();
    if (relativeDrag) screen += Vec2(startDragScreenOffset);
    Vec3 hit;
    if (!PlaneHit(screen, hit)) return;
    Vec3 pos = hit + brushOffset;
    // Clamping follows the offset, so the limits apply to the brush's final position and not to
    // the point under the finger.
    if (clamp) pos = ScreenClamp(pos);
    b->GetTransform()->SetPosition(pos);
}

// Limits a world point to a window given in screen fractions while keeping its depth. On a width
// of 1000, a screen x of 1200 becomes 1, and a clampMax.x of 0.9 brings it to 900. Without a
// camera or a screen size the point comes back unchanged.
Vec3 DragOnScreen::ScreenClamp(const Vec3& p) {
    engine::Camera* c = Cam();
    if (!c) return p;
    const float w = Pointer::Width(), h = Pointer::Height();
    if (w <= 0.f || h <= 0.f) return p;
    const Vec3 s = c->WorldToScreenPoint(p);
    const float x = std::min(std::max(engine::Mathf::Clamp01(s.x / w), clampMin.x), clampMax.x);
    const float y = std::min(std::max(engine::Mathf::Clamp01(s.y / h), clampMin.y), clampMax.y);
    const float depth = glm::dot(p - c->GetTransform()->GetPosition(), c->GetTransform()->Forward());
    return c->ScreenToWorldPoint(Vec3(x * w, y * h, depth));
}

void DragOnScreen::FixedUpdate() {
    engine::Camera* c = Cam();
    engine::GameObject* b = brush.Get();
    const Vec2 pointer = Pointer::Position();
    const bool down = latch.TakeDown();
    // The result is dropped, because the end of a drag is read from Pointer::Held further down.
    latch.TakeUp();
    if (down) {
        // A press that lands on UI blocks the whole drag until the next press, even if the finger
        // later leaves the UI.
        validDrag = !GameUIUtils::HitsUI(pointer);
        startDragScreenOffset = Vec3(0.f);
        if (!teleportUnderFinger && c && b) {
            // Records the pixel gap between brush and finger, with brushOffset taken out because
            // PlaceUnderPointer adds it again. The gap only has an effect when relativeDrag is on.
            const Vec3 s = c->WorldToScreenPoint(b->GetTransform()->GetPosition() - brushOffset);
            startDragScreenOffset = Vec3(s.x - pointer.x, s.y - pointer.y, 0.f);
        }
        if (validDrag) {
            PlaceUnderPointer();
            OnStartDrag.Invoke();
        }
        // With dragOnUI off, crossing UI holds the brush still without ending the drag.
        lastPosition = pointer;
    } else if (Pointer::Held() && validDrag && (dragOnUI || !GameUIUtils::HitsUI(pointer))) {
        const float w = Pointer::Width();
        const float dt = engine::Time::FixedDeltaTime();
        // Speed is in screen widths per second, with both axes divided by the width so that they
        // share one scale. Moving 20 pixels in 0.02 seconds on a width of 1000 gives 1.
        if (w > 0.f && dt > 0.f && brushInstantVelocity)
            brushInstantVelocity->Add(
                Vec2((pointer.x - lastPosition.x) / w / dt, (pointer.y - lastPosition.y) / w / dt));
        lastPosition = pointer;
        PlaceUnderPointer();
        if (c && b) OnDrag.Invoke(Vec2(c->WorldToScreenPoint(b->GetTransform()->GetPosition())));
    } else if (validDrag && !Pointer::Held()) {
        OnEndDrag.Invoke(pointer);
        validDrag = false;
    }
    if (!b) return;
    const bool held = Pointer::Held() && validDrag;
    engine::Transform* bt = b->GetTransform();
    // The lean needs a full buffer, so the first moves only ease towards the base rotation and a
    // few jerky samples cannot tip the brush.
    if (brushInstantVelocity && brushInstantVelocity->isFull()) {
        Vec2 a(0.f);
        const int n = brushInstantVelocity->GetCount();
        for (int i = 0; i < n; ++i)
            a += brushInstantVelocity->Get(i);
        a /= static_cast<float>(n);
        // Vertical speed turns the brush about x and sideways speed about y. An average of 1 times
        // the default factor of 10 gives 10, well inside the default limit of 35.
        const Quat tilt = engine::Quaternion::Euler(
            std::clamp(a.y * velocityToRotation, -maxBrushVelocityRotation.x, maxBrushVelocityRotation.x),
            std::clamp(a.x * velocityToRotation, -maxBrushVelocityRotation.y, maxBrushVelocityRotation.y),
            0.f);
        const Quat base =
            held && rotateOnDrag ? engine::Quaternion::Euler(brushDraggingRotation) : defaultBrushRotation;
        // Covers a fixed share of the remaining turn per fixed step. At 0.1 and with a steady
        // target, about 35 percent is left after ten steps.
        bt->SetRotation(engine::Quaternion::Slerp(bt->GetRotation(), tilt * base, brushRotationLerp));
    } else {
        const Quat base = held ? engine::Quaternion::Euler(brushDraggingRotation) : defaultBrushRotation;
        bt->SetRotation(engine::Quaternion::Slerp(bt->GetRotation(), base, brushRotationLerp));
    }
}

// Gives the brush's place as -1 to 1 around dragCenter. On a width of 1000 with the centre at 0.5,
// a brush at x 750 reads 0.5. When no drag is running, the last value is returned.
Vec2 DragOnScreen::GetDragPosition() {
    if (!isDragging()) return lastDragPosition;
    engine::Camera* c = Cam();
    engine::GameObject* b = brush.Get();
    if (!c || !b) return lastDragPosition;
    const float w = Pointer::Width(), h = Pointer::Height();
    const Vec3 s = c->WorldToScreenPoint(b->GetTransform()->GetPosition());
    lastDragPosition = Vec2(std::clamp((s.x - dragCenter.x * w) / (w * 0.5f), -1.f, 1.f),
                            std::clamp((s.y - dragCenter.y * h) / (h * 0.5f), -1.f, 1.f));
    return lastDragPosition;
}

void DragOnScreen::Reset(bool blendPosition) {
    engine::GameObject* b = brush.Get();
    if (!b) return;
    engine::Transform* bt = b->GetTransform();
    // Finishes running tweens first, so an older move does not compete with the reset.
    engine::Tweens::Complete(bt);
    if (blendPosition && resetPositionSpeed > 0.f) {
        // The time follows from the distance, so the speed stays even: 1 unit at speed 2 takes 0.5
        // seconds. A speed of zero takes the other branch, which avoids the division.
        const float d = glm::length(bt->GetPosition() - defaultBrushPosition);
        engine::DOMove(bt, defaultBrushPosition, d / resetPositionSpeed).SetEase(engine::Ease::OutQuad);
    } else {
        bt->SetPosition(defaultBrushPosition);
    }
    bt->SetRotation(defaultBrushRotation);
}

// Starts a drag without a new press and without the UI test, for a finger that is already down.
// FixedUpdate ends it again if the pointer is not held.
void DragOnScreen::ForceValidateDrag() {
    validDrag = true;
    OnStartDrag.Invoke();
    engine::GameObject* b = brush.Get();
    engine::Camera* c = Cam();
    Vec3 hit;
    if (b && PlaneHit(Pointer::Position(), hit))
        b->GetTransform()->SetPosition(
            Vec3(hit.x + brushOffset.x, defaultBrushPosition.y, hit.z + brushOffset.z));
    if (b && c) {
        // Measured after the move, so a relative drag continues from where the brush now stands.
        const Vec3 s = c->WorldToScreenPoint(b->GetTransform()->GetPosition() - brushOffset);
        startDragScreenOffset = Vec3(s.x - Pointer::Position().x, s.y - Pointer::Position().y, 0.f);
    }
    OnForcedDrag.Invoke(this);
}

// Both parts of max must be zero or more, since std::clamp requires the lower bound not to exceed
// the upper one.
Vec2 DragOnScreen::ClampAngles(Vec2 a, Vec2 max) {
    return Vec2(std::clamp(a.x, -max.x, max.x), std::clamp(a.y, -max.y, max.y));
}

ENGINE_TYPE(DragOnScreen, "DragOnScreen", engine::Component) {
    t.Field("cam", &DragOnScreen::cam);
    t.Field("dragOnUI", &DragOnScreen::dragOnUI);
    t.Field("teleportUnderFinger", &DragOnScreen::teleportUnderFinger);
    t.Field("brush", &DragOnScreen::brush);
    t.Field("brushOffset", &DragOnScreen::brushOffset);
    t.Field("brushDistToCam", &DragOnScreen::brushDistToCam);
    t.Field("dragCenter", &DragOnScreen::dragCenter);
    t.Field("resetPositionSpeed", &DragOnScreen::resetPositionSpeed);
    t.Field("rotateOnDrag", &DragOnScreen::rotateOnDrag);
    t.Field("brushDraggingRotation", &DragOnScreen::brushDraggingRotation);
    t.Field("relativeDrag", &DragOnScreen::relativeDrag);
    t.Field("clamp", &DragOnScreen::clamp);
    t.Field("clampMin", &DragOnScreen::clampMin);
    t.Field("clampMax", &DragOnScreen::clampMax);
    t.Field("brushRotationLerp", &DragOnScreen::brushRotationLerp);
    t.Field("brushRotationCircularBuffer", &DragOnScreen::brushRotationCircularBuffer);
    t.Field("velocityToRotation", &DragOnScreen::velocityToRotation);
    t.Field("maxBrushVelocityRotation", &DragOnScreen::maxBrushVelocityRotation);
}
