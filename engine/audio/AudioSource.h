#pragma once
// A sound emitter on an object: one main clip (Play/Stop/Pause) plus any number of one-shots.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioSource : public Component {
public:
    // Designer-set.
    Ref<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    Ref<AudioMixer> mixer;  // with mixerGroup: the output group from content
    std::string mixerGroup;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    float GetTime() const;
    void SetTime(float seconds);

    AudioMixerGroup* GetOutputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // Pushes changed volume/pitch/loop to the playing main voice (called each frame by the system too).
    void Sync();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    VoiceParams Params(AudioClip* c) const;
    AudioSystem* System() const;

    AudioSystem::VoiceId main_ = 0;
    std::vector<AudioSystem::VoiceId> oneShots_;
    Ref<AudioMixerGroup> output_;
    bool paused_ = false;
};

// The ears of the scene; its statics act on every sound.
class AudioListener : public Component {
public:
    static void SetVolume(float volume);
    static float GetVolume();
    static void SetPause(bool paused);
    static bool GetPause();
};

}  // namespace engine
