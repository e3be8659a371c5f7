#pragma once
// Integrates pointer motion into a clamped 2D drag position and places a target on a sphere around a centre.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Transform;
}

class SphericalDrag : public engine::Component {
public:
    struct Settings {
        float distance = 1.f;
        float translationAmount = 0.1f;
        engine::Vec2 anglesOffset{0, 0};
        float dragSensitivity = 5.f;
        engine::Vec2 anglesMovement{100, 100};
        engine::Vec3 rotationOffset{0, 0, 0};
        engine::Vec3 baseRotationAxis{0, 0, 1};
        float positionLerp = 1.f;
        float rotationSlerp = 1.f;
    };

    engine::Ref<engine::Transform> center;
    engine::Ref<engine::GameObject> go;
    Settings settings;
    // Only a press on the piece (the centre's topmost parent, with its colliders) starts a drag: the tool
    // works on the piece, and a press beside it is the piece's turn.
    bool onlyPressesOnCenter = false;
    engine::Event<> OnDragged;
    engine::Event<> OnValidDrag;
    engine::Vec2 position{0, 0};

    void OnEnable() override;
    void Update() override;

    // The record in use: its own, or one handed over (shared, so writes stay in the giver's record).
    Settings& GetSettings() { return current ? *current : settings; }
    void SetSettings(Settings* shared) { current = shared; }
    Settings* GetSettingsRecord() { return current ? current : &settings; }

    void Init() { ComputePositionFromTransform(0.025f); }
    void Reset() { ComputePositionFromTransform(0.025f); }
    void ValidateDrag();
    void InvalidateDrag() { validDrag = false; }
    bool IsValidDrag() const { return validDrag; }
    engine::Vec2 GetDragPosition() const { return position; }
    engine::Vec2 DeltaPosition() const { return position - lastPosition; }
    engine::Vec2 GetInstantVelocity() const;
    static engine::Quat EulerZYXToQuaternion(const engine::Vec3& angles);
    engine::Quat ComputeBaseRotation(engine::Vec2 p);
    void ComputePositionFromTransform(float step);
    void RotateAndMoveGo();

    // Shared with the tool drags: the drag position after a pointer movement (pixels), the base rotation at
    // a drag position, and the placement of an object on the sphere.
    static engine::Vec2 Accumulate(engine::Vec2 position, engine::Vec2 moved, float sensitivity);
    static engine::Quat BaseRotation(const engine::Transform* center, const Settings& s, engine::Vec2 p);
    // The drag position (searched in steps over -1..1) whose rotation best matches an up axis.
    static engine::Vec2 PositionMatching(const engine::Vec3& goUp, const engine::Transform* center,
                                         const Settings& s, float step, engine::Vec2 fallback);
    static void PlaceOnSphere(engine::Transform* t, const engine::Transform* center, const Settings& s,
                              engine::Vec2 p, const engine::Quat& base, const engine::Quat& targetRotation);

    // Whether the screen point, seen from the main camera, lands on the piece.
    bool PointHitsCenter(engine::Vec2 screen) const;

private:
    void Drag();

    Settings* current = nullptr;
    bool validDrag = false;
    engine::Vec2 lastDragPosition{0, 0};
    engine::Vec2 lastPosition{0, 0};
};
