#pragma once
// A one-finger drag turned into a drag position in -1..1 on each axis, optionally placing a tool object on
// a sphere around a centre. The syringe, the sponge and the cutting stick differ only in a few steps.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/input/SphericalDrag.h"

namespace engine {
class Transform;
}

class ToolDrag : public engine::Component {
public:
    using Settings = SphericalDrag::Settings;

    engine::Ref<engine::Transform> center;
    engine::Ref<engine::GameObject> go;
    Settings settings;
    engine::Event<> OnDragged;
    engine::Event<> OnValidDrag;
    engine::Vec2 position{0, 0};

    void OnEnable() override { position = engine::Vec2(0, 0); }
    void Update() override;
    void FixedUpdate() override { RotateAndMoveGo(); }

    engine::Vec2 Position() const { return position; }
    engine::Vec2 GetDragPosition() const { return position; }
    engine::Vec2 DeltaPosition() const { return position - lastPosition; }
    // Previous minus current, as the spherical drag reports it.
    engine::Vec2 GetInstantVelocity() const;
    void ValidateDrag();
    void InvalidateDrag() { validDrag = false; }
    bool IsValidDrag() const { return validDrag; }
    void Init() {}
    void Reset() { position = engine::Vec2(0, 0); }

    static engine::Quat EulerZYXToQuaternion(const engine::Vec3& a) {
        return SphericalDrag::EulerZYXToQuaternion(a);
    }
    engine::Quat ComputeBaseRotation(engine::Vec2 p) const;
    // The same rotation at full deflection (0 counts as positive).
    engine::Quat ComputeBaseRotationAlign(engine::Vec2 p) const;
    virtual void RotateAndMoveGo();
    void ComputePositionFromTransform(float step);

protected:
    virtual void Drag();
    // The drag position for this frame's pointer movement (pixels).
    virtual engine::Vec2 NextPosition(engine::Vec2 moved) const;
    virtual engine::Quat TargetRotation(engine::Vec2 p) const;
    void Place(engine::Transform* t, engine::Vec2 p);

    bool validDrag = false;
    engine::Vec2 lastDragPosition{0, 0};
    engine::Vec2 lastPosition{0, 0};
};
