#pragma once
// Mixes every playing voice into the audio device once per frame, in real time (the time scale does not
// slow sound down). Voices belong to audio sources or to the sound library.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

struct VoiceParams {
    AudioClip* clip = nullptr;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    float delay = 0.f;                 // seconds of silence before it starts
    float startTime = 0.f;             // seconds into the clip
    float fadeIn = 0.f;                // seconds
    AudioSource* owner = nullptr;      // its volume, mute and pause apply; null: free voice
    AudioMixerGroup* group = nullptr;  // null: straight to the listener
};

class AudioSystem : public WorldSystem {
public:
    using VoiceId = uint32_t;

    AudioSystem();
    ~AudioSystem() override;

    // Replaces the output; null means a silent device.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& GetDevice() { return *device_; }

    VoiceId Play(const VoiceParams& params);
    // Every voice that starts, with what it was asked to play (tests and meters listen here).
    Event<VoiceId, const VoiceParams&> OnVoicePlayed;
    void Stop(VoiceId id);
    // Fades out over `seconds`, then stops.
    void FadeOut(VoiceId id, float seconds);
    void SetPaused(VoiceId id, bool paused);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetGroup(VoiceId id, AudioMixerGroup* group);
    bool IsPlaying(VoiceId id) const;  // started or waiting for its delay, and not paused
    bool Exists(VoiceId id) const;
    float GetTime(VoiceId id) const;  // seconds into the clip
    void SetTime(VoiceId id, float seconds);
    void StopAllOf(const AudioSource* owner);
    void StopAll();
    int ActiveVoiceCount() const;

    // Listener state.
    void SetListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : v; }
    float GetListenerVolume() const { return listenerVolume_; }
    void SetListenerPaused(bool p) { listenerPaused_ = p; }
    bool IsListenerPaused() const { return listenerPaused_; }

    // Mixes `seconds` of sound at once (the frame hook calls it with the real frame time).
    void Advance(float seconds);

    void OnUpdate() override;
    void OnWorldShutdown() override;
    int Order() const override { return 100; }

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioClip> clip;
        Ref<AudioSource> owner;
        bool hasOwner = false;
        Ref<AudioMixerGroup> group;
        double position = 0;  // frames into the clip
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        float delay = 0;
        float fade = 1, fadeStep = 0;  // per second
        bool stopWhenSilent = false;
        bool done = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    float GainOf(const Voice& v) const;

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;
    VoiceId nextId_ = 1;
    double pendingFrames_ = 0;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    int useScan_ = 0;  // keeps the clips of playing voices loaded
};

}  // namespace engine
