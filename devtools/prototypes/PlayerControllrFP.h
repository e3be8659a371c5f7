#pragma once
// First-person walker for the character demo: the arrows or WASD walk, space jumps, the mouse looks.
// The engine has no character controller; the walker moves its transform and finds the ground with a
// short ray, which is all a flat demo floor needs.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class PlayerControllrFP : public engine::Component {
public:
    float speedMove = 3.f;
    float speedRot = 2.f;
    float jump = 5.f;
    float airGravity = 20.f;
    float groundGravity = 1.f;
    engine::Vec2 clampAngle{60.f, 60.f};

    void Update() override;
    void LateUpdate() override;
    bool IsGrounded() const;
    const engine::Vec3& MoveDirection() const { return moveDirection_; }

private:
    void Move(const engine::Vec3& motion);

    engine::Vec3 moveDirection_{0.f};
    float pitch_ = 0.f, yaw_ = 0.f;
    float gravity_ = 0.f;
};
