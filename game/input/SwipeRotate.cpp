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
        lastMousePos = startDragMousePos = Vec2(-1, -1);
        return;
    }
    const Vec2 p = Pointer::Position();
    const float w = Pointer::Width(), h = Pointer::Height();
    if (lastMousePos == Vec2(-1, -1)) {
        startDragMousePos = p;
    } else if (w > 0.f && h > 0.f) {
        bool passed = false;
        if (std::fabs(p.x - startDragMousePos.x) >= minPixelsForDrag) {
            rotationY =
                std::clamp(rotationY + sensitivity * (p.x - lastMousePos.x) / w, minRotationY, maxRotationY);
            passed = true;
        }
        if (std::fabs(p.y - startDragMousePos.y) >= minPixelsForDrag) {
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

float TranslationToRotation::GetAxisValue(const Vec3& v, Axis a) {
    switch (a) {
        case Axis::X:
            return v.x;
        case Axis::Y:
            return v.y;
        case Axis::Z:
            return v.z;
    }
    return 0.f;
}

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
    if (!in || !out || curves.empty()) return;
    Vec3 e(0.f);
    const Vec3 lp = in->GetLocalPosition();
    for (const ControlCurve& c : curves) {
        const float v = c.curve.Evaluate(GetAxisValue(lp, c.inputTranslation));
        Vec3 add(0.f);
        SetAxisValue(add, c.outputRotation, v);
        e += add;
    }
    out->SetLocalRotation(engine::Quaternion::Euler(e));
}

ENGINE_TYPE(SwipeRotate, "SwipeRotate", engine::Component) {
    t.Field("minRotationX", &SwipeRotate::minRotationX);
    t.Field("maxRotationX", &SwipeRotate::maxRotationX);
    t.Field("minRotationY", &SwipeRotate::minRotationY);
    t.Field("maxRotationY", &SwipeRotate::maxRotationY);
    t.Field("sensitivity", &SwipeRotate::sensitivity);
    t.Field("minPixelsForDrag", &SwipeRotate::minPixelsForDrag);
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
