/*
 * Plays randomly chosen idle states on an animator, one after another, and lets callers play a
 * named state in between. OnEnable starts the chain: IdleSequence picks an idle, plays it through
 * PlayAnim, waits for a random time and calls PlayIdle again, until OnDisable stops it. The
 * coroutine handle tells whether a chain is running, and playingAnim holds the last requested
 * state so that repeats can be skipped.
 */
#include "game/stage/AnimPlayer.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "foundation/helpers/Helpers.h"

using Type = AnimPlayer::Idle::Type;

void AnimPlayer::Awake() {
    // Forced, because the animator passed in is the one already stored and would otherwise be
    // skipped.
    if (anim.Get()) SetAnimator(anim.Get(), true);
}

void AnimPlayer::OnEnable() {
    // Makes up for an animator set while this component was inactive, and does so once only.
    if (randomUpdateOnEnable) {
        randomUpdateOnEnable = false;
        RandomAdvance();
    }
    PlayIdle(Type::Idle, true, false, false);
}

void AnimPlayer::OnDisable() {
    StopAllCoroutines();
    // A handle left set would make the PlayIdle call of the next OnEnable return early.
    playingIdleCoroutine.Reset();
}

void AnimPlayer::SetAnimator(engine::Animator* animator, bool force) {
    if (animator == anim.Get() && !force) return;
    anim = animator;
    defaultAnimSpeed = engine::Random::Range(minAnimatorSpeed, maxAnimatorSpeed);
    if (animator) animator->speed = defaultAnimSpeed;
    if (IsActiveAndEnabled())
        RandomAdvance();
    else
        randomUpdateOnEnable = true;
}

// Copies of one customer must not move in step.
void AnimPlayer::RandomAdvance() {
    if (engine::Animator* a = anim.Get()) a->Update(engine::Random::Range(0.f, 1.f));
    RandomMirror();
}

void AnimPlayer::RandomMirror() {
    engine::Animator* a = anim.Get();
    if (a && a->HasParameter("mirror")) a->SetBool("mirror", engine::Random::Value() > 0.5f);
}

void AnimPlayer::StopIdleSequence() {
    // Stops the waiting chain only; the state already playing on the animator carries on.
    if (playingIdleCoroutine) StopCoroutine(playingIdleCoroutine);
    playingIdleCoroutine.Reset();
}

void AnimPlayer::PlayIdle(Type type, bool playNext, bool force, bool snap) {
    if (playingIdleCoroutine) {
        // Without force a running chain is kept, and the requested type is dropped, not queued.
        if (!force) return;
        StopIdleSequence();
    }
    playingIdleCoroutine = StartCoroutine(IdleSequence(type, playNext, force, snap));
}

engine::Coroutine AnimPlayer::IdleSequence(Type type, bool playNext, bool force, bool snap) {
    const bool avoidLast = hasLastIdle && lastIdle.type == type && lastIdle.playMaxOnce;
    const int pick = Brae::Helpers::Helpers::RandomIndex(idles, [&](const Idle& i) {
        // Zero rules an idle out. If the last idle was A with playMaxOnce and weight 3, and B has
        // weight 1, the weights for the next pick are 0 and 1.
        if (i.type != type || (avoidLast && i == lastIdle)) return 0;
        return i.weight > 0 ? i.weight : 0;
    });
    if (pick < 0) co_return;
    // A copy, so the durations stay valid if the list changes before they are used.
    const Idle idle = idles[static_cast<size_t>(pick)];
    // The false argument keeps PlayAnim from stopping the very coroutine that is calling it.
    PlayAnim(idle.stateName, idleTransitionDuration, force, 0.f, false, snap);
    lastIdle = idle;
    hasLastIdle = true;
    if (!playNext) co_return;
    co_await engine::WaitForSeconds(engine::Random::Range(idle.minDuration, idle.maxDuration));
    // Cleared first, since the unforced PlayIdle call below would otherwise take this ending
    // sequence for a running one and break the chain.
    playingIdleCoroutine.Reset();
    PlayIdle(type, true, false, snap);
}

void AnimPlayer::PlayAnim(const std::string& toPlay, float transitionDuration, bool force, float timeOffset,
                          bool stopIdleCoroutine, bool snap) {
    // An unforced repeat leaves the state running instead of restarting it, as when the same idle
    // is picked twice.
    if (toPlay.empty() || (toPlay == playingAnim && !force)) return;
    // Exactly -1 selects the component's default duration, while 0 switches to the state without a
    // fade.
    if (transitionDuration == -1.f) transitionDuration = animTransitionDuration;
    if (stopIdleCoroutine) StopIdleSequence();
    if (engine::Animator* a = anim.Get()) {
        if (transitionDuration > 0.f && !snap)
            a->CrossFadeInFixedTime(toPlay, transitionDuration, animLayer, timeOffset);
        else
            a->Play(toPlay, animLayer, 0.f);
    }
    // Recorded even without an animator, so a state requested then counts as playing and needs
    // force to be requested again.
    playingAnim = toPlay;
}

ENGINE_ENUM(AnimPlayer::Idle::Type, "AnimPlayer.Idle.Type", {"Idle", 0}, {"Unhappy", 1}, {"Happy", 2},
            {"Neutral", 3}, {"BackCustomerUnhappy", 4});
ENGINE_STRUCT(AnimPlayer::Idle, "AnimPlayer.Idle") {
    using I = AnimPlayer::Idle;
    t.Field("type", &I::type)
        .Field("stateName", &I::stateName)
        .Field("minDuration", &I::minDuration)
        .Field("maxDuration", &I::maxDuration)
        .Field("weight", &I::weight)
        .Field("playMaxOnce", &I::playMaxOnce);
}
ENGINE_TYPE(AnimPlayer, "AnimPlayer", engine::Component) {
    using A = AnimPlayer;
    t.Field("anim", &A::anim)
        .Field("animLayer", &A::animLayer)
        .Field("animTransitionDuration", &A::animTransitionDuration)
        .Field("idleTransitionDuration", &A::idleTransitionDuration)
        .Field("minAnimatorSpeed", &A::minAnimatorSpeed)
        .Field("maxAnimatorSpeed", &A::maxAnimatorSpeed)
        .Field("idles", &A::idles);
}
