#pragma once
// Plays the scene's music tracks in turn: from the first step of a level until the show or the end.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"

class MusicManager : public engine::Component {
public:
    std::vector<std::string> musics;
    float delay = 0.f;
    float fadeOut = 1.f;
    int currentMusicIndex = 0;

    void Awake() override;
    void OnDestroy() override;

    void PlayMusic();
    void StopMusic();
    void Pause(bool pause);

private:
    FeedbackSubscriptions subs_;
};
