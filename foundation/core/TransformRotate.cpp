/*
 * Turns its transform about one chosen axis while R is held, scaling by frame time so the rate
 * does not depend on the frame rate.
 */
#include "foundation/core/TransformRotate.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

void TransformRotate::Update() {
    if (axis == AroundAxis::Non) return;
    if (!engine::Input::GetKey(engine::Key::R)) return;
    const float angle = speed * engine::Time::DeltaTime();
    engine::Vec3 euler(0.f);
    // X, Y and Z are 1 to 3, so subtracting 1 gives index 0 to 2; Non would give -1, hence the
    // early return.
    euler[static_cast<int>(axis) - 1] = angle;
    GetTransform()->Rotate(euler, relativeTo);
}

ENGINE_ENUM(TransformRotate::AroundAxis, "TransformRotate.AroundAxis", {"Non", 0}, {"X", 1}, {"Y", 2},
            {"Z", 3});
ENGINE_TYPE(TransformRotate, "TransformRotate", engine::Component) {
    t.Field("speed", &TransformRotate::speed);
    t.Field("axis", &TransformRotate::axis);
    t.Field("relativeTo", &TransformRotate::relativeTo);
}
