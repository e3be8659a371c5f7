#pragma once
// A display object turned a little by swipes, and a mapping from one object's position to another's turn.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

class SwipeRotate : public engine::Component {
public:
    float minRotationX = -21.f, maxRotationX = 21.f;
    float minRotationY = -21.f, maxRotationY = 21.f;
    float sensitivity = 42.f;
    float minPixelsForDrag = 5.f;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    bool hasDragged() const { return dragged; }

private:
    void Apply();
    engine::Vec2 lastMousePos{-1, -1}, startDragMousePos{-1, -1};
    float rotationX = 0.f, rotationY = 0.f;
    bool dragged = false;
    engine::Quat defaultRotation{1, 0, 0, 0};
};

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
