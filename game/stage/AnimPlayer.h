/*
 * Declares a component that plays named animator states, singly through PlayAnim or as idles
 * chosen by type through PlayIdle. The idle sequence is a coroutine whose handle is kept in the
 * player, so HasIdleSequence can report it. A subclass that overrides Awake or OnEnable calls the
 * base version first, as Customer does.
 */
#pragma once
// Drives an animator: weighted random idles by type, with a random speed, start time and mirroring.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class AnimPlayer : public engine::Component {
public:
    struct Idle {
        enum class Type { Idle = 0, Unhappy = 1, Happy = 2, Neutral = 3, BackCustomerUnhappy = 4 };
        Type type = Type::Idle;
        std::string stateName;
        float minDuration = 1.f;
        float maxDuration = 2.f;
        int weight = 1;
        // Never twice in a row.
        bool playMaxOnce = false;
        // Compares every member, so two entries that differ only in weight count as different
        // idles.
        bool operator==(const Idle&) const = default;
    };

    engine::Ref<engine::Animator> anim;
    int animLayer = 0;
    float animTransitionDuration = 0.2f;
    float idleTransitionDuration = 0.5f;
    // Both ends default to 1, which leaves no room for variation until a range is set.
    float minAnimatorSpeed = 1.f;
    float maxAnimatorSpeed = 1.f;
    std::vector<Idle> idles;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetAnimator(engine::Animator* animator, bool force);
    void PlayIdle(Idle::Type type, bool playNext, bool force, bool snap);
    void PlayAnim(const std::string& toPlay, float transitionDuration, bool force, float timeOffset,
                  bool stopIdleCoroutine, bool snap);
    void RandomMirror();

    // Returns a reference to the live member; copy it to keep the name past a change.
    const std::string& GetPlayingAnim() const { return playingAnim; }
    float GetDefaultAnimSpeed() const { return defaultAnimSpeed; }
    const Idle& GetLastIdle() const { return lastIdle; }
    // An idle sequence holds the player (it may have ended without finding an idle).
    bool HasIdleSequence() const { return static_cast<bool>(playingIdleCoroutine); }

protected:
    void StopIdleSequence();

private:
    // Parameters are taken by value, so they stay valid while the coroutine is suspended.
    engine::Coroutine IdleSequence(Idle::Type type, bool playNext, bool force, bool snap);
    void RandomAdvance();

    std::string playingAnim;
    float defaultAnimSpeed = 1.f;
    engine::CoroutineHandle playingIdleCoroutine;
    // A copy rather than a pointer into idles, so editing that list cannot leave it dangling.
    Idle lastIdle;
    bool hasLastIdle = false;
    bool randomUpdateOnEnable = false;
};
