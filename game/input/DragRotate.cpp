/*
 * Rotates its object while the pointer drags, provided the press landed close enough to the object
 * on screen. FixedUpdate takes press and release from the latch that Update feeds, and adds the
 * movement to stored angles. Init should come first, as the angles are applied on top of the
 * rotation it records.
 */
#include "game/input/DragRotate.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void DragRotate::Init() {
    startRotation = GetTransform()->GetLocalRotation();
    initialized = true;
}

void DragRotate::FixedUpdate() {
    engine::Camera* c = cam.Get() ? cam.Get() : engine::Camera::Main();
    const Vec2 p = Pointer::Position();
    const float w = Pointer::Width();
    // Both are taken before the width check, so an old press or release does not linger when the
    // step returns early.
    const bool down = latch.TakeDown();
    const bool up = latch.TakeUp();
    if (w <= 0.f) return;
    if (down && !GameUIUtils::HitsUI(p) && c) {
        const Vec3 s = c->WorldToScreenPoint(GetTransform()->GetPosition());
        // Distance is measured against the width: with 0.09 and 1000 pixels, the press must land
        // within 90 pixels of the object.
        if (glm::length(Vec2(s) - p) / w <= maxDistance) {
            lastDragPosition = p;
            dragging = true;
            OnStartDrag.Invoke();
        }
    } else if (Pointer::Held() && dragging) {
        // Vertical movement turns about x and sideways movement about y. Moving 100 pixels left on
        // a width of 1000 gives 0.1, which adds 36 at the default sensitivity.
        const Vec2 a((lastDragPosition.y - p.y) / w, (lastDragPosition.x - p.x) / w);
        rotation.x += a.x * sensitivity;
        rotation.y += a.y * sensitivity;
        // Rebuilt from the start rotation and the summed angles each time, so rounding errors do
        // not pile up in the transform.
        GetTransform()->SetLocalRotation(startRotation * engine::Quaternion::Euler(rotation));
        lastDragPosition = p;
        OnDrag.Invoke(glm::length(a));
    } else if (up && dragging) {
        dragging = false;
        OnEndDrag.Invoke();
    }
}

// Closes a drag cut short by disabling, so listeners that heard the start also hear an end.
void DragRotate::OnDisable() {
    if (dragging && OnEndDrag.HasSubscribers()) OnEndDrag.Invoke();
    dragging = false;
}

ENGINE_TYPE(DragRotate, "DragRotate", engine::Component) {
    t.Field("cam", &DragRotate::cam);
    t.Field("sensitivity", &DragRotate::sensitivity);
    t.Field("maxDistance", &DragRotate::maxDistance);
}
