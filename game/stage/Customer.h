/*
 * Declares a customer that builds on AnimPlayer's idles and adds walking, a goodbye and turning.
 * Callers give a target and a callback, and the work is spread over later calls to Update.
 */
#pragma once
// A customer: idles, walks to a target, says goodbye and turns towards a point.

#include <functional>

#include "engine/math/Plane.h"
#include "engine/math/Types.h"
#include "game/stage/AnimPlayer.h"

namespace Game {

class Customer : public AnimPlayer {
public:
    // The numbers differ from those of AnimPlayer::Idle::Type (Happy is 3 here and 2 there), so
    // convert by name, never by cast.
    enum class State {
        Idle = 0,
        Walking = 1,
        Neutral = 2,
        Happy = 3,
        Unhappy = 4,
        SayingBye = 5,
        BackCustomerUnhappy = 6
    };

    std::string walkingAnimState = "Walking";
    float walkingSpeed = 5.1f;
    // Within this horizontal distance the customer is put exactly on the target.
    float walkingReachDistance = 0.25f;
    std::string sayingByeAnimState = "Bye";
    float sayingByeAnimDuration = 0.75f;
    std::string refusedAnimState = "Refused";
    // Fraction of the remaining turn per frame.
    float rotationSlerpSpeed = 0.1f;
    int level = 0;
    // Remote "byespeed".
    static inline float SayingByeSpeedup = 2.f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetState(State newState, bool force);
    void GoToIdle(bool force) { SetState(State::Idle, force); }
    void WalkTo(const engine::Vec3& target, bool force, std::function<void()> onArrived);
    void SayBye(const engine::Vec3& target, bool refused, bool force, std::function<void()> onArrived);
    void Lookat(const engine::Vec3& target, bool snap);
    // Takes its argument by value, so the caller's vector keeps its height.
    static engine::Vec3 OnlyXZ(engine::Vec3 v) {
        v.y = 0.f;
        return v;
    }

    State GetState() const { return state; }
    bool isIdle() const { return state == State::Idle; }
    bool isWalking() const { return state == State::Walking; }
    float GetStateChangeTime() const { return stateChangeTime; }
    const engine::Vec3& GetTargetPosition() const { return targetPosition; }

private:
    void Walk();
    void Arrive();

    State state = State::Idle;
    engine::Quat targetRotation{1, 0, 0, 0};
    engine::Vec3 targetPosition{0.f};
    // Set by WalkTo and read by Walk to notice a step that passes the target.
    engine::Plane targetPlane;
    // Runs at most once per walk, and is dropped unrun if a new target replaces it.
    std::function<void()> OnArrived;
    float stateChangeTime = 0.f;
};

}  // namespace Game
