/*
 * Walks a transform by hand each frame: Update builds a velocity from input and gravity, then Move
 * applies it and stops it at the ground. The velocity is kept between frames, so in the air it
 * carries on without steering. LateUpdate turns the view afterwards, so a step uses the rotation
 * of the frame before.
 */
#include "devtools/prototypes/PlayerControllrFP.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using engine::Input;
using engine::Vec3;

namespace {
constexpr float kFoot = 0.05f;  // how far above the ground the ray starts and still counts
}

bool PlayerControllrFP::IsGrounded() const {
    // The ray starts 0.05 above the feet and is 0.1 long, so ground up to 0.05 below them still
    // counts.
    return engine::Physics::Raycast(
        engine::Ray(GetTransform()->GetPosition() + Vec3(0, kFoot, 0), Vec3(0, -1, 0)), 2.f * kFoot);
}

void PlayerControllrFP::Update() {
    const float dt = engine::Time::DeltaTime();
    if (IsGrounded()) {
        gravity_ = groundGravity;
        const Vec3 local(Input::GetAxis("Horizontal"), 0.f, Input::GetAxis("Vertical"));
        moveDirection_ = GetTransform()->GetRotation() * local * speedMove;
        // The rotation includes the pitch; flattening keeps looking up or down from lifting or
        // sinking the walk.
        moveDirection_.y = 0.f;
        if (Input::GetKeyUp(engine::Key::Space)) moveDirection_.y = jump;
    } else {
        gravity_ = airGravity;
    }
    moveDirection_.y -= gravity_ * dt;
    Move(moveDirection_ * dt);
}

void PlayerControllrFP::Move(const Vec3& motion) {
    engine::Transform* t = GetTransform();
    Vec3 to = t->GetPosition() + motion;
    // Stop on the ground instead of sinking through it.
    if (motion.y < 0.f) {
        engine::RaycastHit hit;
        const Vec3 from = t->GetPosition() + Vec3(0, kFoot, 0);
        // The ray covers the start height plus this frame's fall: for a motion of -0.3 it is 0.35
        // long and ends at the target height, so a fast fall still finds the floor.
        if (engine::Physics::Raycast(from, Vec3(0, -1, 0), hit, kFoot - motion.y) && to.y < hit.point.y) {
            to.y = hit.point.y;
            moveDirection_.y = 0.f;
        }
    }
    t->SetPosition(to);
}

void PlayerControllrFP::LateUpdate() {
    pitch_ = std::clamp(pitch_ - Input::GetAxis("Mouse Y") * speedRot, -clampAngle.x, clampAngle.y);
    yaw_ += Input::GetAxis("Mouse X") * speedRot;
    GetTransform()->SetRotation(engine::Quaternion::Euler(pitch_, yaw_, 0.f));
}

ENGINE_TYPE(PlayerControllrFP, "PlayerControllrFP", engine::Component) {
    t.Field("speedMove", &PlayerControllrFP::speedMove);
    t.Field("speedRot", &PlayerControllrFP::speedRot);
    t.Field("jump", &PlayerControllrFP::jump);
    t.Field("airGravity", &PlayerControllrFP::airGravity);
    t.Field("groundGravity", &PlayerControllrFP::groundGravity);
    t.Field("clampAngle", &PlayerControllrFP::clampAngle);
}
