/*
 * Declares a component whose settings shape how swipes become speed, with callbacks for one owner
 * and a static event that serves listeners of every instance. An owner can call FinishUp to let
 * the timeline run out, then poll isFinished, which stays false until FinishUp has been called.
 */
#pragma once
// Lets the player's swipes drive a timeline's speed (or one tap start it at full speed).

#include <functional>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "foundation/helpers/CircularBuffer.h"

class PlayableDirectorSwipeControl : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> playableDirector;
    // Number of fixed-step samples averaged, read in Awake; more samples smooth the speed but make
    // it react later.
    int circularBufferSize = 8;
    float swipeSpeedToAnimSpeed = 1.f;
    bool disableOnComplete = true;
    float maxSpeed = 3.f;
    bool startOnFirstFrame = true;
    float completeRatio = 1.f;
    bool useHorizontalSpeed = true;
    bool useVerticalSpeed = true;
    // Timeline time from which isFinished is true after FinishUp; completeRatio plays no part in
    // it.
    float visualFinishTime = 3.f;
    bool tapProgress = false;
    // Remote "moldspeed".
    static inline float SpeedMultiplier = 1.15f;
    std::function<void()> OnComplete;
    std::function<void(float)> OnProgression;
    static inline engine::Event<bool> OnControlling;
    // Marks that no earlier position is known; the largest float is far outside any screen.
    static inline const engine::Vec2 invalidPosition{3.4028235e38f, 3.4028235e38f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    float GetProgression() const;
    void FinishUp();
    bool isFinished() const;
    void SetSpeed(engine::PlayableDirector* director);
    float GetSpeed() const { return speed; }
    bool IsPlaying() const { return playing; }

private:
    float SampleSpeed();

    float speed = 0.f;
    engine::Vec2 lastPosition = invalidPosition;
    Brae::Containers::CircularBuffer<float> instantaneousVelocity{8};
    bool playing = false;
    double lastTime = 0;
    bool finishingUp = false;
    bool autoTapProgress = false;
    // The end was reported; only a rewind reports it again.
    bool completeReported = false;
};
