/*
 * Ends a drag once the pointer is no longer held or the component is disabled, and shows an
 * optional object while a drag is on and the pointer is off the UI. It never sets dragging to true
 * itself; that is left to derived classes.
 */
#include "game/input/Manipulable.h"

#include <algorithm>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/input/DragRotate.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"

using engine::Vec2;
using engine::Vec3;

void Manipulable::OnDisable() {
    // Cleared before the events, so listeners already see isDragging as false. The events fire
    // even if no drag was running.
    dragging = validDrag = false;
    OnDragEnd.Invoke();
    OnGlobalDragEnd.Invoke();
}

void Manipulable::Update() {
    if (engine::GameObject* g = toEnableWhenDragging.Get())
        g->SetActive(dragging && !GameUIUtils::HitsUI(Pointer::Position()));
}

void Manipulable::LateUpdate() {
    // Tests the held state instead of the release event, so a missed release frame still ends the
    // drag.
    if (dragging && !Pointer::Held()) {
        dragging = false;
        OnDragEnd.Invoke();
        OnGlobalDragEnd.Invoke();
    }
    // A drag invalidated midway stays invalid until it has ended.
    if (!dragging) validDrag = true;
}

ENGINE_TYPE(Manipulable, "Manipulable", engine::Component) {
    t.Field("toEnableWhenDragging", &Manipulable::toEnableWhenDragging);
}
