#pragma once
// The polishing sponge's drag: a vertical drag does not tilt the sponge, and a second point (the end of the
// touch ray) moves in depth with the horizontal drag.

#include "game/input/ToolDrag.h"

class IceSpongeDrag : public ToolDrag {
public:
    engine::Ref<engine::GameObject> pointB;
    // x: pointB's depth offset at full right drag, y: at full left.
    engine::Vec2 pointBOffset{0, 0};
    float pointBLerp = 1.f;

    void OnEnable() override;
    void MoveCenterPoint(engine::Vec2 p);
    engine::Quat ComputeBaseRotationWithoutX(engine::Vec2 p) const;
    float OriginCenterPosition() const { return originCenterPosition; }

protected:
    void Drag() override;
    engine::Quat TargetRotation(engine::Vec2 p) const override;

private:
    float originCenterPosition = 0.f;
};
