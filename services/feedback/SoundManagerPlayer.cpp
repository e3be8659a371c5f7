/*
 * Plays clips by path through slots pooled per layer. PlaySound checks the stored setting, takes a
 * slot from FindFreeAudioSource, loads the clip and starts it. The path kept in each slot is what
 * the queries and StopSFX search by later. Routing and layer volume go through the mixer, with
 * names built from the layer's name.
 */
#include "services/feedback/SoundManagerPlayer.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "services/feedback/AudioWidget.h"

void SoundManagerPlayer::PlaySFX(const std::string& clipPath, bool looping) {
    if (SoundManagerPlayer* p = Instance()) p->PlaySound(clipPath, SoundType::SFX, looping);
}

void SoundManagerPlayer::PlayBGM(const std::string& clipPath) {
    SoundManagerPlayer* p = Instance();
    // Music already playing from this path is left alone, so repeated requests do not start it
    // over.
    if (p && !p->IsPlaying(clipPath, SoundType::BGM)) p->PlaySound(clipPath, SoundType::BGM, true);
}

void SoundManagerPlayer::Awake() {
    // A mixer set in the scene wins over the loaded one. It has to be in place before the first
    // sound, because a slot gets its mixer group only when it is created.
    if (!masterMixer) masterMixer = engine::Resources::Load<engine::AudioMixer>("AudioMixer");
}

// The same defaults as the settings switches: a new player hears the wheel before touching them.
bool SoundManagerPlayer::AllowSFX() {
    return AudioWidget::StoredSfx();
}
bool SoundManagerPlayer::AllowMusic() {
    return AudioWidget::StoredMusic();
}

SoundManagerClip* SoundManagerPlayer::PlaySound(const std::string& clipPath, SoundType layer, bool looping) {
    // Null means the layer is switched off in the settings. A returned slot is no proof of sound,
    // as its clip may not have been found.
    if (layer == SoundType::SFX ? !AllowSFX() : !AllowMusic()) return nullptr;
    SoundManagerClip& slot = FindFreeAudioSource(layer, clipPath);
    slot._audioClipPath = clipPath;
    slot.LoadSoundClip();
    engine::AudioSource* src = slot._audiSource.Get();
    if (!src) return &slot;
    src->loop = looping;
    if (looping) {
        src->Stop();
        src->Play();
    } else if (src->clip) {
        src->PlayOneShot(src->clip.Get());
    }
    return &slot;
}

bool SoundManagerPlayer::IsPlaying(const std::string& clipPath, SoundType layer) const {
    // Both layers are created together with the map, so at() finds either one even before any
    // sound has played.
    for (const SoundManagerClip& s : _layers.at(layer))
        if (s._audiSource && s._audiSource->clip && s._audioClipPath == clipPath &&
            s._audiSource->IsPlaying())
            return true;
    return false;
}

SoundManagerClip& SoundManagerPlayer::FindFreeAudioSource(SoundType layer, const std::string& clipPath) {
    std::deque<SoundManagerClip>& slots = _layers[layer];
    engine::AudioSource* samePath = nullptr;
    for (SoundManagerClip& s : slots) {
        // Remembered in case no slot is free: the new slot then shares this source. A second
        // "clic" while the first still sounds can thus add a slot without adding an AudioSource
        // component.
        if (s._audioClipPath == clipPath) samePath = s._audiSource.Get();
        // A paused source is not playing either, so the flag is what keeps its slot from being
        // taken over.
        if (s._audiSource && !s._audiSource->IsPlaying() && !s._isPaused) return s;
    }
    SoundManagerClip& slot = slots.emplace_back();
    slot._audiSource = samePath ? samePath : GetGameObject()->AddComponent<engine::AudioSource>();
    slot._audiSource->SetOutputAudioMixerGroup(GetAudioGroup(layer));
    slot._audiSource->playOnAwake = false;
    slot._audioClipPath = "";
    return slot;
}

void SoundManagerPlayer::StopAllSoundsOnLayer(SoundType layer) {
    for (SoundManagerClip& s : _layers[layer])
        if (s._audiSource) s._audiSource->Stop();
}

void SoundManagerPlayer::StopSFX(const std::string& clipPath) {
    for (SoundManagerClip& s : _layers[SoundType::SFX])
        if (s._audiSource && s._audiSource->clip && s._audioClipPath == clipPath &&
            s._audiSource->IsPlaying())
            s._audiSource->Stop();
}

void SoundManagerPlayer::StopLoopSFX() {
    SoundManagerPlayer* p = Instance();
    if (!p) return;
    for (SoundManagerClip& s : p->_layers[SoundType::SFX])
        if (s._audiSource && s._audiSource->loop) s._audiSource->Stop();
}

float SoundManagerPlayer::GetClipLength(const std::string& clipPath, SoundType layer) const {
    float length = 0.f;
    // There is no early exit, so when several slots hold the path the last one decides. A path
    // that no slot holds gives 0.
    for (const SoundManagerClip& s : _layers.at(layer))
        if (s._audioClipPath == clipPath)
            length = (s._audiSource && s._audiSource->clip) ? s._audiSource->clip->GetLength() : 0.f;
    return length;
}

void SoundManagerPlayer::SetLayerVolume(SoundType layer, float volume) {
    // The parameter name comes from the layer: MuteBGM sets "BGM_Volume" to -80 and CancelMuteBGM
    // sets it back to 0. Without a mixer nothing changes.
    if (masterMixer) masterMixer->SetFloat(std::string(SoundTypeName(layer)) + "_Volume", volume);
}

engine::AudioMixerGroup* SoundManagerPlayer::GetAudioGroup(SoundType layer) const {
    if (!masterMixer) return nullptr;
    auto groups = masterMixer->FindMatchingGroups(SoundTypeName(layer));
    // Null leaves the new source without a group; with several matches the first is used.
    if (groups.empty()) return nullptr;
    engine::Log::Info("SetAudioGroup to: {}", groups.front()->GetName());
    return groups.front();
}

ENGINE_TYPE(SoundManagerPlayer, "SoundManagerPlayer", engine::Component) {
    t.Field("masterMixer", &SoundManagerPlayer::masterMixer);
}
