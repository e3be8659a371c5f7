#pragma once
// Turns an object by curves of the position of another.

#include <vector>
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

class TranslationToRotation : public engine::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    struct ControlCurve {
        Axis inputTranslation = Axis::X;
        Axis outputRotation = Axis::X;
        engine::AnimationCurve curve;
    };
    engine::Ref<engine::Transform> input;
    engine::Ref<engine::Transform> output;
    std::vector<ControlCurve> curves;

    void LateUpdate() override;
    static float GetAxisValue(const engine::Vec3& v, Axis a);
    // Writes x for X, z for Y and y for Z, as the designers' curves expect.
    static void SetAxisValue(engine::Vec3& v, Axis a, float value);
};
