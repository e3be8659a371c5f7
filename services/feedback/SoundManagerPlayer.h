#pragma once
// The game's own player for clips by path, on two layers (music and effects), each routed to its mixer
// group. Sources are pooled per layer and reused once idle.

#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "foundation/core/GameSingleton.h"
#include "services/feedback/SoundManagerClip.h"
#include "services/feedback/SoundType.h"

class SoundManagerPlayer : public MonoSingleton<SoundManagerPlayer> {
public:
    engine::Ref<engine::AudioMixer> masterMixer;

    static void PlaySFX(const std::string& clipPath, bool looping);
    static void PlayBGM(const std::string& clipPath);

    void Awake() override;

    SoundManagerClip* PlaySound(const std::string& clipPath, SoundType layer, bool looping);
    bool IsPlaying(const std::string& clipPath, SoundType layer) const;
    void PlayButtonSound() { PlaySound("clic", SoundType::SFX, false); }
    static bool AllowSFX();
    static bool AllowMusic();
    SoundManagerClip& FindFreeAudioSource(SoundType layer, const std::string& clipPath);
    void StopAllSoundsOnLayer(SoundType layer);
    void StopSFX(const std::string& clipPath);
    // Stops every looping effect of the player (made if needed): the level flow calls it on its way out.
    static void StopLoopSFX();
    float GetClipLength(const std::string& clipPath, SoundType layer) const;
    void SetLayerVolume(SoundType layer, float volume);
    engine::AudioMixerGroup* GetAudioGroup(SoundType layer) const;
    void MuteBGM() { SetLayerVolume(SoundType::BGM, -80.f); }
    void MuteSFX() { SetLayerVolume(SoundType::SFX, -80.f); }
    void CancelMuteBGM() { SetLayerVolume(SoundType::BGM, 0.f); }
    void CancelMuteSFX() { SetLayerVolume(SoundType::SFX, 0.f); }

    const std::deque<SoundManagerClip>& Layer(SoundType layer) const { return _layers.at(layer); }

private:
    // A deque keeps slots in place while the pool grows, so a returned slot stays valid.
    std::map<SoundType, std::deque<SoundManagerClip>> _layers{{SoundType::BGM, {}}, {SoundType::SFX, {}}};
};
