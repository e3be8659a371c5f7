/*
 * Switches two optional objects in opposition each frame: one is active while the pointer is held,
 * the other while it is not. Either reference may be empty.
 */
#include "game/input/MouseEnable.h"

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

void MouseEnable::Update() {
    const bool held = Pointer::Held();
    // Set on each update, so an active state changed elsewhere lasts only until the next one. Both
    // lines use the same reading of the pointer, so the two objects cannot disagree within a
    // frame.
    if (engine::GameObject* a = enableWhenClick.Get()) a->SetActive(held);
    if (engine::GameObject* b = enbaleWhenNoClick.Get()) b->SetActive(!held);
}

ENGINE_TYPE(MouseEnable, "MouseEnable", engine::Component) {
    t.Field("enableWhenClick", &MouseEnable::enableWhenClick);
    t.Field("enbaleWhenNoClick", &MouseEnable::enbaleWhenNoClick);
}
