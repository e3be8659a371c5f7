#pragma once
// Sounds and music by name. Clips come from registrations or, by default, from the resources folder
// "sounds/<name>". Sounds go to the "SFX" group and music to the "BGM" group of the mixer set here.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"

namespace engine {

struct SoundLoop {
    AudioSystem::VoiceId voice = 0;
    std::string name;
    float volume = 1.f;
    bool IsValid() const { return voice != 0; }
};

class SoundLibrary : public WorldSystem {
public:
    static SoundLibrary& Get();  // of the current world

    void SetFolder(std::string resourcesFolder) { folder_ = std::move(resourcesFolder); }
    void Register(std::string name, AudioClip* clip, float volume = 1.f);
    AudioClip* FindClip(std::string_view name);
    void SetMixer(AudioMixer* mixer, std::string sfxGroup = "SFX", std::string musicGroup = "BGM");
    // The mixer is held weakly: unloading unused assets may take it, and voices then go straight out.
    bool HasMixer() const { return mixer_.Get() != nullptr; }

    // False when the name is unknown, sounds are off or the library is muted.
    bool PlaySound(std::string_view name, float volume = 1.f, float pitch = 1.f, float delay = 0.f);
    SoundLoop PlayLoop(std::string_view name, float volume = 1.f);
    bool IsPlaying(const SoundLoop& loop) const;
    void Restart(SoundLoop& loop);
    void Stop(SoundLoop& loop, float fadeOut = 0.f);

    bool PlayMusic(std::string_view name, float volume = 1.f, float fadeIn = 0.f, float delay = 0.f);
    void StopMusic(float fadeOut = 0.f);
    void PauseMusic();
    void ResumeMusic();
    bool IsMusicPlaying() const;
    const std::string& CurrentMusic() const { return musicName_; }

    void SetMute(bool mute);
    bool IsMuted() const { return mute_; }
    void SetGlobalVolume(float volume);
    float GetGlobalVolume() const { return globalVolume_; }
    void SetMusicOn(bool on);
    bool IsMusicOn() const { return musicOn_; }
    void SetSoundsOn(bool on);
    bool IsSoundsOn() const { return soundsOn_; }

private:
    struct Entry {
        Ref<AudioClip> clip;
        float volume = 1.f;
    };
    AudioSystem& Audio() const;
    AudioMixerGroup* Group(const std::string& name) const;
    void ApplyMusicVolume();

    std::string folder_ = "sounds";
    std::unordered_map<std::string, Entry> entries_;
    Ref<AudioMixer> mixer_;
    std::string sfxGroup_ = "SFX", musicGroup_ = "BGM";
    AudioSystem::VoiceId music_ = 0;
    std::string musicName_;
    float musicVolume_ = 1.f;
    float globalVolume_ = 1.f;
    bool mute_ = false, musicOn_ = true, soundsOn_ = true;
};

}  // namespace engine
