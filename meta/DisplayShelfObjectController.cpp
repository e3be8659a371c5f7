/*
 * Moves its object once, on waking, to the position and rotation in its fields; with the shelf
 * switch off the object stays where the scene put it.
 */
#include "meta/DisplayShelfObjectController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "services/startup/switches/ABTest2_9_0.h"

void DisplayShelfObjectController::Awake() {
    if (!ABTest2_9_0::displayShelfEnable()) return;
    // Both values are relative to the parent.
    GetTransform()->SetLocalPosition(initialPosition);
    GetTransform()->SetLocalEulerAngles(initialRotation);
}

ENGINE_TYPE(DisplayShelfObjectController, "DisplayShelfObjectController", engine::Component) {
    t.Field("initialPosition", &DisplayShelfObjectController::initialPosition);
    t.Field("initialRotation", &DisplayShelfObjectController::initialRotation);
}
