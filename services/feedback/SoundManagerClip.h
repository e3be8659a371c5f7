#pragma once
// One pooled slot of the layered player: the clip path it plays on its audio source.

#include <string>

#include "engine/audio/AudioSource.h"

class SoundManagerClip {
public:
    std::string _audioClipPath;
    engine::Ref<engine::AudioSource> _audiSource;
    bool _isPaused = false;
    float _playUntil = 0.f;

    void LoadSoundClip();
    void PauseClip();
    void UnPauseClip();
    void MuteClip();
    void UnmuteClip();
};
