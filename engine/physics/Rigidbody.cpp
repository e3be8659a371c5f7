/*
 * Gives an object mass, drag and motion by steering a Bullet body that PhysicsWorld steps.
 * Enabling registers the component with the current world. The force calls and Sleep first call
 * Sync on that world, then act on body_ if there is one. Velocities are also kept in fields, so
 * they can be set and read without a body. Kinematic bodies ignore forces and velocity writes to
 * Bullet, while move targets are just stored here.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::Rigidbody() {
    SetFrameCallbacks(0);
}

Rigidbody::~Rigidbody() {
    if (registered_ && world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(this);
}

// Uses the stored world_, not Current(), because another world may be current by the time this
// runs. OnDestroy and the destructor repeat the same guarded call.
void Rigidbody::OnDisable() {
    if (registered_ && world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (registered_ && world_) world_->Unregister(this);
}

Vec3 Rigidbody::GetVelocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

// The field is written even when kinematic or without a body. A nonzero value wakes the body,
// since setting a velocity in Bullet does not; zero leaves a sleeping body asleep.
void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(ToBt(v));
        if (v != Vec3(0.f)) body_->activate(true);
    }
}

Vec3 Rigidbody::GetAngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (body_ && !isKinematic) {
        body_->setAngularVelocity(ToBt(w));
        if (w != Vec3(0.f)) body_->activate(true);
    }
}

// A pending MovePosition target wins over the transform, so the new position reads back at once.
Vec3 Rigidbody::GetPosition() const {
    if (hasMoveTarget_) return movePosition_;
    return GetTransform() ? GetTransform()->GetPosition() : Vec3(0.f);
}

Quat Rigidbody::GetRotation() const {
    if (hasMoveRotation_) return moveRotation_;
    return GetTransform() ? GetTransform()->GetRotation() : Quat(1, 0, 0, 0);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // Sync comes before the body_ test, so a body built by that call still receives the force.
    if (world_) world_->Sync();
    // The floor keeps a zero or negative mass from cancelling or reversing the push in
    // Acceleration mode.
    float m = std::max(mass, 1e-7f);
    if (!body_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: mass 2 and acceleration 3
            // apply a force of 6.
            body_->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    if (world_) world_->Sync();
    if (!body_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Torque that gives this angular acceleration whatever the inertia.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque));
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (isKinematic) return;
    if (world_) world_->Sync();
    if (!body_) return;
    // Bullet wants the offset from the centre of mass in world axes, not a world position.
    btVector3 rel = ToBt(position) - body_->getCenterOfMassPosition();
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(ToBt(force * m), rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse instead of setting the velocity, so the offset also produces
            // spin.
            body_->applyImpulse(ToBt(force * m), rel);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    Vec3 centre = GetTransform()->GetPosition();
    // Lowering the origin tilts the push upwards. The range test below still uses the real
    // position, but falloff uses the lowered one: with radius 5, a centre 4 above and modifier 2,
    // dist is 6 and the clamp gives 0 rather than a pull.
    Vec3 origin = position - Vec3(0.f, upwardsModifier, 0.f);
    Vec3 away = centre - origin;
    float dist = glm::length(away);
    if (radius > 0.f && glm::length(centre - position) > radius) return;
    // A centre right on the origin has no direction, so it is pushed straight up.
    Vec3 dir = dist > 1e-6f ? away / dist : Vec3(0.f, 1.f, 0.f);
    // Linear falloff: radius 10 and dist 4 give 0.6. A radius of zero or less means unlimited
    // range at full force.
    float scale = radius > 0.f ? std::clamp(1.f - dist / radius, 0.f, 1.f) : 1.f;
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
    hasMoveTarget_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

void Rigidbody::Sleep() {
    if (world_) world_->Sync();
    if (body_ && !isKinematic) {
        // Velocities are cleared first so the old motion does not resume on waking.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    } else {
        // Without a body the request is only remembered; IsSleeping reports it and WakeUp clears
        // it.
        sleepRequested_ = true;
    }
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (body_ && !isKinematic) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!body_) return sleepRequested_;
    return !isKinematic && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::ApplySettings(float dt) {
    if (!body_) return;
    if (isKinematic) return;
    // Drag as a per-second velocity loss of (1 - dt * drag) per step, written as Bullet's damping.
    auto damping = [dt](float d) {
        if (!(d > 0.f) || !(dt > 0.f)) return 0.f;
        // Bullet scales velocity by (1 - damping)^dt, so the 1/dt power undoes that. With dt 0.02
        // and drag 1, keep is 0.98, damping about 0.636, and each step keeps 0.98 again.
        float keep = std::max(0.f, 1.f - dt * d);
        return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
    };
    body_->setDamping(damping(drag), damping(angularDrag));
    int c = constraints;
    // A factor of 0 blocks that axis: freezing only X gives (0, 1, 1).
    body_->setLinearFactor(btVector3((c & kFreezePositionX) ? 0.f : 1.f, (c & kFreezePositionY) ? 0.f : 1.f,
                                     (c & kFreezePositionZ) ? 0.f : 1.f));
    body_->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.f : 1.f, (c & kFreezeRotationY) ? 0.f : 1.f,
                                      (c & kFreezeRotationZ) ? 0.f : 1.f));
    Vec3 g = useGravity && world_ ? world_->GetGravity() : Vec3(0.f);
    body_->setGravity(ToBt(g));
}

}  // namespace engine

// The strings are separate from the C++ names, so renaming a member leaves its reflected name
// unchanged.
ENGINE_TYPE(engine::Rigidbody, "Rigidbody", engine::Component) {
    t.Field("mass", &engine::Rigidbody::mass);
    t.Field("drag", &engine::Rigidbody::drag);
    t.Field("angularDrag", &engine::Rigidbody::angularDrag);
    t.Field("useGravity", &engine::Rigidbody::useGravity);
    t.Field("isKinematic", &engine::Rigidbody::isKinematic);
    t.Field("constraints", &engine::Rigidbody::constraints);
    t.Method("WakeUp", &engine::Rigidbody::WakeUp);
    t.Method("Sleep", &engine::Rigidbody::Sleep);
}
