/*
 * Runs a customer as a state machine on top of AnimPlayer: SetState picks the animation, while
 * Update does the moving and turning. A goodbye plays its animation first, then Update turns it
 * into a walk to the same target. WalkTo and SayBye share one target and one callback, so a later
 * call replaces those of an earlier one. Walk and Lookat set targetRotation, and Update eases the
 * transform towards it.
 */
#include "game/stage/Customer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "game/stage/StageHooks.h"

namespace Game {

using IdleType = AnimPlayer::Idle::Type;

void Customer::Awake() {
    AnimPlayer::Awake();
    // Starts the target at the customer's own height and facing, so the first updates do not turn
    // it.
    targetPosition.y = GetTransform()->GetPosition().y;
    targetRotation = GetTransform()->GetRotation();
}

void Customer::OnEnable() {
    AnimPlayer::OnEnable();
    PlayIdle(IdleType::Idle, true, true, true);
    state = State::Idle;
    stateChangeTime = engine::Time::GetTime();
}

void Customer::SetState(State newState, bool force) {
    // Asking for the current state does not restart its animation unless forced.
    if (newState == state && !force) return;
    switch (newState) {
        case State::Idle:
            PlayIdle(IdleType::Idle, true, true, force);
            break;
        case State::Walking:
            PlayAnim(walkingAnimState, -1.f, false, 0.f, true, false);
            break;
        case State::Neutral:
            PlayIdle(IdleType::Neutral, true, true, false);
            break;
        case State::Happy:
            PlayIdle(IdleType::Happy, true, true, false);
            break;
        case State::Unhappy:
            PlayIdle(IdleType::Unhappy, true, true, false);
            break;
        case State::BackCustomerUnhappy:
            PlayIdle(IdleType::BackCustomerUnhappy, true, true, false);
            break;
        // SayBye plays the animation itself, because only it knows whether the customer was
        // refused.
        case State::SayingBye:
            break;
    }
    stateChangeTime = engine::Time::GetTime();
    state = newState;
}

void Customer::WalkTo(const engine::Vec3& target, bool force, std::function<void()> onArrived) {
    targetPosition = target;
    OnArrived = std::move(onArrived);
    // Walking is horizontal, so the arrival plane stands upright.
    const engine::Vec3 dir = OnlyXZ(target - GetTransform()->GetPosition());
    // The plane faces along the walk and passes through the target. A customer already on the spot
    // has no direction to normalize, so a fixed one is used.
    targetPlane =
        engine::Plane(glm::length(dir) > 1e-6f ? glm::normalize(dir) : engine::Vec3(0, 0, 1), target);
    SetState(State::Walking, force);
}

void Customer::SayBye(const engine::Vec3& target, bool refused, bool force, std::function<void()> onArrived) {
    targetPosition = target;
    OnArrived = std::move(onArrived);
    // A repeated goodbye keeps the first one's timer unless forced, though its target, callback
    // and animation are taken over.
    if (state != State::SayingBye || force) {
        state = State::SayingBye;
        stateChangeTime = engine::Time::GetTime();
    }
    PlayAnim(refused ? refusedAnimState : sayingByeAnimState, -1.f, false, 0.f, true, false);
}

void Customer::Lookat(const engine::Vec3& target, bool snap) {
    const engine::Vec3 dir = OnlyXZ(target - GetTransform()->GetPosition());
    targetRotation = engine::Quaternion::LookRotation(dir, engine::Vec3(0, 1, 0));
    if (snap) GetTransform()->SetRotation(targetRotation);
}

void Customer::Arrive() {
    GetTransform()->SetPosition(targetPosition);
    SetState(StageHooks::RepairLevel() ? State::BackCustomerUnhappy : State::Idle, false);
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another walk can store its own without losing it.
    auto done = std::move(OnArrived);
    OnArrived = nullptr;
    if (done) done();
}

void Customer::Walk() {
    engine::Transform* t = GetTransform();
    const engine::Vec3 pos = t->GetPosition();
    const engine::Vec3 flat = OnlyXZ(targetPosition - pos);
    const float d = glm::length(flat);
    // Returning here also keeps the division below away from a zero length.
    if (d <= walkingReachDistance) {
        Arrive();
        return;
    }
    const engine::Vec3 dir = flat / d;
    // At speed 5.1 a frame of 0.5 seconds covers 2.55 units, so a customer 1 unit away lands 1.55
    // past the target and the reach distance alone would miss it.
    const engine::Vec3 next = pos + dir * (walkingSpeed * engine::Time::DeltaTime());
    t->SetPosition(next);
    targetRotation = engine::Quaternion::LookRotation(dir, engine::Vec3(0, 1, 0));
    // A long frame may carry it past the target: crossing the plane through the target counts.
    if (targetPlane.GetSide(pos) != targetPlane.GetSide(next)) Arrive();
}

void Customer::Update() {
    // With the defaults the wait is 0.75 / 2 = 0.375 seconds. WalkTo sets Walking, so the first
    // step is taken in this same frame.
    if (state == State::SayingBye &&
        engine::Time::GetTime() - stateChangeTime >= sayingByeAnimDuration / SayingByeSpeedup)
        WalkTo(targetPosition, false, std::move(OnArrived));
    if (state == State::Walking) Walk();
    engine::Transform* t = GetTransform();
    // At 0.1 a turn of 90 degrees has 81 left after one frame and 72.9 after two.
    t->SetRotation(engine::Quaternion::Slerp(t->GetRotation(), targetRotation, rotationSlerpSpeed));
}

}  // namespace Game

ENGINE_ENUM(Game::Customer::State, "Customer.State", {"Idle", 0}, {"Walking", 1}, {"Neutral", 2},
            {"Happy", 3}, {"Unhappy", 4}, {"SayingBye", 5}, {"BackCustomerUnhappy", 6});
ENGINE_TYPE(Game::Customer, "Game.Customer", AnimPlayer) {
    using C = Game::Customer;
    t.Field("walkingAnimState", &C::walkingAnimState)
        .Field("walkingSpeed", &C::walkingSpeed)
        .Field("walkingReachDistance", &C::walkingReachDistance)
        .Field("sayingByeAnimState", &C::sayingByeAnimState)
        .Field("sayingByeAnimDuration", &C::sayingByeAnimDuration)
        .Field("refusedAnimState", &C::refusedAnimState)
        .Field("rotationSlerpSpeed", &C::rotationSlerpSpeed)
        .Field("level", &C::level);
}
