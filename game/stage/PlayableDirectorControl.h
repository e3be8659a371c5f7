#pragma once
// Plays the timeline on the same object at a fixed speed.

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"

class PlayableDirectorControl : public engine::Component {
public:
    float timeScale = 1.f;

    void Awake() override;
    void Play();
    void Pause();
    void Resume();
    void Stop();
    void SetSpeed(engine::PlayableDirector* director);

private:
    engine::Ref<engine::PlayableDirector> playableDirector;
};
