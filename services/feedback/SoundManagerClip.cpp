/*
 * Drives one audio source for a stored clip path. The _isPaused flag also matters to the pool:
 * FindFreeAudioSource does not hand out a slot while it is set, so a paused clip keeps its slot.
 */
#include "services/feedback/SoundManagerClip.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/World.h"

void SoundManagerClip::LoadSoundClip() {
    if (!_audiSource || !engine::World::Current()) return;
    // A missing clip leaves the source without one: it then plays nothing.
    _audiSource->clip = engine::SoundLibrary::Get().FindClip(_audioClipPath);
}

void SoundManagerClip::PauseClip() {
    _isPaused = true;
    if (_audiSource) _audiSource->Pause();
}

void SoundManagerClip::UnPauseClip() {
    _isPaused = false;
    if (_audiSource) _audiSource->Play();
}

void SoundManagerClip::MuteClip() {
    if (_audiSource) _audiSource->mute = true;
}

void SoundManagerClip::UnmuteClip() {
    if (_audiSource) _audiSource->mute = false;
}
