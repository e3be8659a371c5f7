/*
 * Turns component fields and calls into voices of the current world's AudioSystem. The mixing
 * state lives in that system and a source keeps voice ids, so the system is looked up again at
 * each call and a missing world is tolerated. Clips start through Params, which names the source
 * as owner so that its volume and mute reach the voice during mixing. Pitch and loop are copied at
 * the start, then pushed again by Sync on each Update, for the main voice alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace engine {

AudioSystem* AudioSource::System() const {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

AudioMixerGroup* AudioSource::GetOutputAudioMixerGroup() const {
    // A group set from code wins over the mixer and mixerGroup pair from content. Null means the
    // voice goes straight to the listener.
    if (output_) return output_.Get();
    if (mixer && !mixerGroup.empty()) return mixer->FindGroup(mixerGroup);
    return nullptr;
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    output_ = group;
    // One-shots already playing keep the group they started with; later ones pick up the new group
    // through Params.
    if (AudioSystem* s = System(); s && main_) s->SetGroup(main_, group);
}

VoiceParams AudioSource::Params(AudioClip* c) const {
    VoiceParams p;
    p.clip = c;
    p.volume = 1.f;  // the source's own volume is applied live through the owner
    p.pitch = pitch;
    p.loop = loop;
    p.owner = const_cast<AudioSource*>(this);
    p.group = GetOutputAudioMixerGroup();
    return p;
}

void AudioSource::Play() {
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float seconds) {
    AudioSystem* s = System();
    // Without a clip this returns before the Stop below, so a main voice that is already playing
    // carries on.
    if (!s || !clip) return;
    if (main_) s->Stop(main_);
    VoiceParams p = Params(clip.Get());
    p.delay = std::max(0.f, seconds);
    // Play returns 0 for a clip with no samples, and 0 stands for "no main voice" in the other
    // methods.
    main_ = s->Play(p);
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    AudioSystem* s = System();
    if (!s || !oneShot) return;
    VoiceParams p = Params(oneShot);
    p.loop = false;
    p.volume = volumeScale;
    // Ids of finished one-shots are dropped here, at the next one-shot, so the list doesn't grow
    // with each sound played.
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [s](auto id) { return !s->Exists(id); }),
        oneShots_.end());
    oneShots_.push_back(s->Play(p));
}

void AudioSource::Stop() {
    AudioSystem* s = System();
    if (!s) return;
    // Voices are found by owner rather than by id, which covers the main voice and the one-shots
    // in one call.
    s->StopAllOf(this);
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (AudioSystem* s = System(); s && main_) s->SetPaused(main_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (AudioSystem* s = System(); s && main_) s->SetPaused(main_, false);
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    AudioSystem* s = System();
    return s && main_ && s->IsPlaying(main_);
}

float AudioSource::GetTime() const {
    AudioSystem* s = System();
    return (s && main_) ? s->GetTime(main_) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* s = System(); s && main_) s->SetTime(main_, seconds);
}

void AudioSource::Sync() {
    AudioSystem* s = System();
    if (!s || !main_) return;
    // A clip that ran to its end leaves a stale id; clearing it spares later calls a search for a
    // voice that is gone.
    if (!s->Exists(main_)) {
        main_ = 0;
        return;
    }
    s->SetPitch(main_, pitch);
    s->SetLoop(main_, loop);
}

void AudioSource::OnEnable() {
    // Play-on-awake sources start again on every enable, as designers expect.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Disabling a source silences it; one-shots too.
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Update() {
    Sync();
}

void AudioListener::SetVolume(float volume) {
    if (World* w = World::Current()) w->GetSystem<AudioSystem>()->SetListenerVolume(volume);
}
float AudioListener::GetVolume() {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>()->GetListenerVolume() : 1.f;
}
void AudioListener::SetPause(bool paused) {
    if (World* w = World::Current()) w->GetSystem<AudioSystem>()->SetListenerPaused(paused);
}
bool AudioListener::GetPause() {
    World* w = World::Current();
    return w && w->GetSystem<AudioSystem>()->IsListenerPaused();
}

}  // namespace engine

ENGINE_TYPE(engine::AudioClip, "AudioClip", engine::Object) {}

ENGINE_TYPE(engine::AudioSource, "AudioSource", engine::Component) {
    using S = engine::AudioSource;
    t.Field("clip", &S::clip)
        .Field("volume", &S::volume)
        .Field("pitch", &S::pitch)
        .Field("loop", &S::loop)
        .Field("mute", &S::mute)
        .Field("playOnAwake", &S::playOnAwake)
        .Field("mixer", &S::mixer)
        .Field("mixerGroup", &S::mixerGroup);
    t.Method("Play", &S::Play)
        .Method("Stop", &S::Stop)
        .Method("Pause", &S::Pause)
        .Method("UnPause", &S::UnPause);
}

ENGINE_TYPE(engine::AudioListener, "AudioListener", engine::Component) {}
