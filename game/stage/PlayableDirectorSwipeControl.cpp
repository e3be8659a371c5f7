/*
 * Turns pointer swipes into timeline speed. Each fixed step takes one velocity sample, averages
 * the recent ones, then scales and caps the result; a positive speed starts or resumes the
 * timeline and zero pauses it. FinishUp ends the player's control: sampling stops and the timeline
 * runs on at a base speed of one until OnEnable resets the state. Progress and completion are
 * reported from the same fixed step, so neither is reported after FinishUp.
 */
#include "game/stage/PlayableDirectorSwipeControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "game/input/GameUIUtils.h"

void PlayableDirectorSwipeControl::Awake() {
    // A configured size of zero or less still gives one slot, which means no smoothing.
    instantaneousVelocity = Brae::Containers::CircularBuffer<float>(std::max(1, circularBufferSize));
    if (!playableDirector.Get()) playableDirector = GetComponent<engine::PlayableDirector>();
    if (engine::PlayableDirector* d = playableDirector.Get()) {
        d->played.Add(this, &PlayableDirectorSwipeControl::SetSpeed);
        SetSpeed(d);
    }
}

void PlayableDirectorSwipeControl::OnEnable() {
    engine::PlayableDirector* d = playableDirector.Get();
    if (d) {
        if (startOnFirstFrame)
            d->Play();
        else
            d->Stop();
        // Read after Play or Stop, so a jump in time made by either is not reported as
        // progression.
        lastTime = d->GetTime();
    }
    playing = startOnFirstFrame;
    finishingUp = false;
    autoTapProgress = false;
    completeReported = false;
}

void PlayableDirectorSwipeControl::OnDisable() {
    OnControlling.Invoke(false);
}

float PlayableDirectorSwipeControl::GetProgression() const {
    const engine::PlayableDirector* d = playableDirector.Get();
    if (!d) return 0.f;
    // With a duration of 10 and a completeRatio of 0.8, time 4 gives 4 / 8 = 0.5, and progression
    // is already 1 from time 8 on.
    const double full = d->GetDuration() * completeRatio;
    // A timeline of no length counts as complete, which also avoids dividing by zero.
    if (full <= 0) return 1.f;
    return engine::Mathf::Clamp01(static_cast<float>(d->GetTime() / full));
}

void PlayableDirectorSwipeControl::FinishUp() {
    finishingUp = true;
    speed = 1.f;
    if (engine::PlayableDirector* d = playableDirector.Get()) {
        if (d->GetState() != engine::PlayState::Playing) d->Play();
        SetSpeed(d);
    }
    OnControlling.Invoke(false);
}

bool PlayableDirectorSwipeControl::isFinished() const {
    if (!finishingUp) return false;
    const engine::PlayableDirector* d = playableDirector.Get();
    if (!d) return true;
    // Time at or below zero counts as finished too, so a timeline that has gone back to its start
    // does not keep the caller waiting.
    return d->GetTime() >= visualFinishTime || d->GetTime() <= 0;
}

void PlayableDirectorSwipeControl::SetSpeed(engine::PlayableDirector* director) {
    if (director && director->playableAsset.Get()) director->SetSpeed(speed * SpeedMultiplier);
}

float PlayableDirectorSwipeControl::SampleSpeed() {
    if (tapProgress) {
        // The tap is latched: after one release outside the UI the timeline runs at maxSpeed until
        // OnEnable clears the flag.
        if (autoTapProgress) return maxSpeed;
        const engine::Vec3 m = engine::Input::MousePosition();
        if (engine::Input::GetMouseButtonUp(0) && !GameUIUtils::HitsUI(engine::Vec2(m.x, m.y))) {
            autoTapProgress = true;
            return maxSpeed;
        }
        return 0.f;
    }
    if (engine::Input::GetMouseButton(0)) {
        const engine::Vec3 m = engine::Input::MousePosition();
        const engine::Vec2 p(m.x, m.y);
        // The first step of a touch has no earlier position to compare with, so it only stores one
        // and adds no sample.
        if (lastPosition != invalidPosition) {
            engine::Vec2 delta = p - lastPosition;
            if (!useHorizontalSpeed) delta.x = 0.f;
            if (!useVerticalSpeed) delta.y = 0.f;
            // Speed is in screen widths per second on both axes: 10 pixels in a 0.02 s step on a
            // 1000 pixel wide screen give 10 / 20 = 0.5. A zero step, as during a pause, gives
            // zero speed instead of a division by zero.
            const float step = engine::Time::FixedDeltaTime() * static_cast<float>(engine::Screen::Width());
            instantaneousVelocity.Add(step > 0.f ? glm::length(delta) / step : 0.f);
        }
        lastPosition = p;
    } else {
        lastPosition = invalidPosition;
        // Zeros are fed in after the release, so the average fades as they push out the swipe's
        // samples rather than dropping at once.
        instantaneousVelocity.Add(0.f);
    }
    float sum = 0.f;
    const int n = instantaneousVelocity.GetCount();
    for (int i = 0; i < n; ++i)
        sum += instantaneousVelocity.Get(i);
    const float average = n > 0 ? sum / static_cast<float>(n) : 0.f;
    return std::min(average * swipeSpeedToAnimSpeed, maxSpeed);
}

void PlayableDirectorSwipeControl::FixedUpdate() {
    engine::PlayableDirector* d = playableDirector.Get();
    if (finishingUp || !d) return;
    speed = SampleSpeed();
    if (speed > 0.f && !playing) {
        playing = true;
        if (d->GetTime() <= 0)
            d->Play();
        else
            d->Resume();
        OnControlling.Invoke(true);
    } else if (speed <= 0.f && playing) {
        playing = false;
        d->Pause();
        OnControlling.Invoke(false);
    }
    SetSpeed(d);
    if (d->GetTime() != lastTime) {
        if (OnProgression) OnProgression(GetProgression());
        lastTime = d->GetTime();
    }
    const bool atEnd = d->GetTime() >= d->GetDuration();
    // Leaving the end re-arms the report, so OnComplete fires once for each arrival there and not
    // on every step spent at the end.
    if (!atEnd) completeReported = false;
    if (atEnd && !completeReported) {
        completeReported = true;
        if (OnComplete) OnComplete();
        if (disableOnComplete) SetEnabled(false);
    }
}

ENGINE_TYPE(PlayableDirectorSwipeControl, "PlayableDirectorSwipeControl", engine::Component) {
    using P = PlayableDirectorSwipeControl;
    t.Field("playableDirector", &P::playableDirector)
        .Field("circularBufferSize", &P::circularBufferSize)
        .Field("swipeSpeedToAnimSpeed", &P::swipeSpeedToAnimSpeed)
        .Field("disableOnComplete", &P::disableOnComplete)
        .Field("maxSpeed", &P::maxSpeed)
        .Field("startOnFirstFrame", &P::startOnFirstFrame)
        .Field("completeRatio", &P::completeRatio)
        .Field("useHorizontalSpeed", &P::useHorizontalSpeed)
        .Field("useVerticalSpeed", &P::useVerticalSpeed)
        .Field("visualFinishTime", &P::visualFinishTime)
        .Field("tapProgress", &P::tapProgress);
}
