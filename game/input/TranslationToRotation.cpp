/*
 * Drives the local rotation of one object from the local position of another. In LateUpdate each
 * curve reads one position axis and yields an angle, the angles are added up per axis, and the sum
 * replaces the output's rotation, so nothing carries over between frames.
 */
#include "game/input/TranslationToRotation.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/input/Pointer.h"

using engine::Vec2;
using engine::Vec3;

float TranslationToRotation::GetAxisValue(const Vec3& v, Axis a) {
    switch (a) {
        case Axis::X:
            return v.x;
        case Axis::Y:
            return v.y;
        case Axis::Z:
            return v.z;
    }
    // Reached only by a value outside the enum, which then reads as zero.
    return 0.f;
}

// Not the inverse of GetAxisValue: an output axis of Y with the value 30 gives the angles (0, 0,
// 30). Existing curves depend on this swap.
void TranslationToRotation::SetAxisValue(Vec3& v, Axis a, float value) {
    switch (a) {
        case Axis::X:
            v.x = value;
            break;
        case Axis::Y:
            v.z = value;
            break;
        case Axis::Z:
            v.y = value;
            break;
    }
}

void TranslationToRotation::LateUpdate() {
    engine::Transform* in = input.Get();
    engine::Transform* out = output.Get();
    // With no curves the output keeps its rotation instead of being set to zero angles.
    if (!in || !out || curves.empty()) return;
    Vec3 e(0.f);
    const Vec3 lp = in->GetLocalPosition();
    for (const ControlCurve& c : curves) {
        const float v = c.curve.Evaluate(GetAxisValue(lp, c.inputTranslation));
        Vec3 add(0.f);
        SetAxisValue(add, c.outputRotation, v);
        // Curves for the same output axis add up: 10 and 5 give 15.
        e += add;
    }
    out->SetLocalRotation(engine::Quaternion::Euler(e));
}

ENGINE_ENUM(TranslationToRotation::Axis, "TranslationToRotation.Axis", {"X", 0}, {"Y", 1}, {"Z", 2});

ENGINE_STRUCT(TranslationToRotation::ControlCurve, "TranslationToRotation.ControlCurve") {
    t.Field("inputTranslation", &TranslationToRotation::ControlCurve::inputTranslation);
    t.Field("outputRotation", &TranslationToRotation::ControlCurve::outputRotation);
    t.Field("curve", &TranslationToRotation::ControlCurve::curve);
}

ENGINE_TYPE(TranslationToRotation, "TranslationToRotation", engine::Component) {
    t.Field("input", &TranslationToRotation::input);
    t.Field("output", &TranslationToRotation::output);
    t.Field("curves", &TranslationToRotation::curves);
}
