/*
 * Turns the object by held pointer movement, within limits around the rotation it had on waking.
 * FixedUpdate adds the movement since its last run to two angles, and Apply rebuilds the rotation
 * from the default and both angles, so no error builds up. Enabling sets the angles back to zero.
 */
#include "game/input/SwipeRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/input/Pointer.h"

using engine::Vec2;
using engine::Vec3;

void SwipeRotate::Awake() {
    defaultRotation = GetTransform()->GetRotation();
}

void SwipeRotate::OnEnable() {
    dragged = false;
    rotationX = rotationY = 0.f;
    Apply();
}

void SwipeRotate::Apply() {
    GetTransform()->SetLocalRotation(defaultRotation * engine::Quaternion::Euler(rotationX, rotationY, 0.f));
}

void SwipeRotate::FixedUpdate() {
    if (!Pointer::Held()) {
        // The pair (-1, -1) marks that no pointer is held, so the next press sets a new start
        // point and turns nothing on its first step.
        lastMousePos = startDragMousePos = Vec2(-1, -1);
        return;
    }
    const Vec2 p = Pointer::Position();
    const float w = Pointer::Width(), h = Pointer::Height();
    if (lastMousePos == Vec2(-1, -1)) {
        startDragMousePos = p;
    } else if (w > 0.f && h > 0.f) {
        bool passed = false;
        // The threshold is measured from the press, separately for each axis. Since lastMousePos
        // moves on regardless, movement made below the threshold is dropped and not caught up
        // later.
        if (std::fabs(p.x - startDragMousePos.x) >= minPixelsForDrag) {
            rotationY =
                std::clamp(rotationY + sensitivity * (p.x - lastMousePos.x) / w, minRotationY, maxRotationY);
            passed = true;
        }
        if (std::fabs(p.y - startDragMousePos.y) >= minPixelsForDrag) {
            // The height cancels out, leaving sensitivity / w per pixel as on the other axis.
            rotationX = std::clamp(rotationX - (p.y - lastMousePos.y) / h * (sensitivity * h / w),
                                   minRotationX, maxRotationX);
            passed = true;
        }
        if (passed) {
            dragged = true;
            Apply();
        }
    }
    lastMousePos = p;
}

ENGINE_TYPE(SwipeRotate, "SwipeRotate", engine::Component) {
    t.Field("minRotationX", &SwipeRotate::minRotationX);
    t.Field("maxRotationX", &SwipeRotate::maxRotationX);
    t.Field("minRotationY", &SwipeRotate::minRotationY);
    t.Field("maxRotationY", &SwipeRotate::maxRotationY);
    t.Field("sensitivity", &SwipeRotate::sensitivity);
    t.Field("minPixelsForDrag", &SwipeRotate::minPixelsForDrag);
}
