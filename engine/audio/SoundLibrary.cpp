/*
 * Plays sounds, loops and one music track by name, on voices without an owner. A name goes through
 * FindClip, which caches what it loads in entries_, and then to the AudioSystem with the mixer
 * group for its kind. Music is the one voice the library keeps hold of, so mute and global volume
 * can change it while it plays; for sounds and loops they count only at the start. The last music
 * name and volume are remembered, so music refused while muted or off can start later.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {

SoundLibrary& SoundLibrary::Get() {
    // Needs a current world that has this system, as neither pointer is checked.
    return *World::Current()->GetSystem<SoundLibrary>();
}

AudioSystem& SoundLibrary::Audio() const {
    return *GetWorld().GetSystem<AudioSystem>();
}

void SoundLibrary::Register(std::string name, AudioClip* clip, float volume) {
    entries_[std::move(name)] = Entry{clip, volume};
}

AudioClip* SoundLibrary::FindClip(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key(name);
    // An entry whose clip is gone falls through to loading by name.
    if (auto it = entries_.find(key); it != entries_.end() && it->second.clip) return it->second.clip.Get();
    // With the default folder, "click" is looked up as "sounds/click"; an empty folder uses the
    // name as it is.
    AudioClip* clip = Resources::Load<AudioClip>(folder_.empty() ? key : folder_ + "/" + key);
    if (!clip) {
        Log::Warning("SoundLibrary: no sound named '{}'", key);
        return nullptr;
    }
    entries_[key] = Entry{clip, 1.f};
    return clip;
}

void SoundLibrary::SetMixer(AudioMixer* mixer, std::string sfxGroup, std::string musicGroup) {
    mixer_ = mixer;
    sfxGroup_ = std::move(sfxGroup);
    musicGroup_ = std::move(musicGroup);
}

AudioMixerGroup* SoundLibrary::Group(const std::string& name) const {
    return mixer_ ? mixer_->FindGroup(name) : nullptr;
}

bool SoundLibrary::PlaySound(std::string_view name, float volume, float pitch, float delay) {
    if (mute_ || !soundsOn_) return false;
    AudioClip* clip = FindClip(name);
    if (!clip) return false;
    VoiceParams p;
    p.clip = clip;
    // FindClip has succeeded, so the entry exists and the lookup doesn't insert one. A call at
    // 0.5, entry at 0.8 and global volume at 0.5 play at 0.2.
    p.volume = volume * entries_[std::string(name)].volume * globalVolume_;
    p.pitch = pitch;
    p.delay = delay;
    p.group = Group(sfxGroup_);
    return Audio().Play(p) != 0;
}

SoundLoop SoundLibrary::PlayLoop(std::string_view name, float volume) {
    SoundLoop loop;
    loop.name = std::string(name);
    loop.volume = volume;
    // Name and volume are already filled in, so a loop refused here can be started later with
    // Restart.
    if (mute_ || !soundsOn_) return loop;
    AudioClip* clip = FindClip(name);
    if (!clip) return loop;
    VoiceParams p;
    p.clip = clip;
    p.volume = volume * entries_[loop.name].volume * globalVolume_;
    p.loop = true;
    p.group = Group(sfxGroup_);
    loop.voice = Audio().Play(p);
    return loop;
}

bool SoundLibrary::IsPlaying(const SoundLoop& loop) const {
    return loop.voice && Audio().IsPlaying(loop.voice);
}

void SoundLibrary::Restart(SoundLoop& loop) {
    if (loop.voice && Audio().Exists(loop.voice)) {
        Audio().SetTime(loop.voice, 0.f);
        return;
    }
    loop = PlayLoop(loop.name, loop.volume);
}

void SoundLibrary::Stop(SoundLoop& loop, float fadeOut) {
    if (loop.voice) Audio().FadeOut(loop.voice, fadeOut);
    // The handle lets go at once, so IsPlaying is false while the voice is still fading out.
    loop.voice = 0;
}

bool SoundLibrary::PlayMusic(std::string_view name, float volume, float fadeIn, float delay) {
    // A paused voice still exists, so asking for the same track neither restarts nor resumes it,
    // and the new volume is ignored.
    if (music_ && musicName_ == name && Audio().Exists(music_)) return true;  // already on
    StopMusic(0.f);
    // Stored before the checks below, as SetMute and SetMusicOn start the track from these values.
    musicName_ = std::string(name);
    musicVolume_ = volume;
    if (!musicOn_ || mute_) return false;
    AudioClip* clip = FindClip(name);
    if (!clip) return false;
    VoiceParams p;
    p.clip = clip;
    p.volume = volume * globalVolume_;
    p.loop = true;
    p.fadeIn = fadeIn;
    p.delay = delay;
    p.group = Group(musicGroup_);
    music_ = Audio().Play(p);
    return music_ != 0;
}

void SoundLibrary::StopMusic(float fadeOut) {
    if (music_) Audio().FadeOut(music_, fadeOut);
    music_ = 0;
}

void SoundLibrary::PauseMusic() {
    if (music_) Audio().SetPaused(music_, true);
}

void SoundLibrary::ResumeMusic() {
    if (music_) Audio().SetPaused(music_, false);
}

bool SoundLibrary::IsMusicPlaying() const {
    return music_ && Audio().IsPlaying(music_);
}

void SoundLibrary::ApplyMusicVolume() {
    if (music_) Audio().SetVolume(music_, (mute_ || !musicOn_) ? 0.f : musicVolume_ * globalVolume_);
}

void SoundLibrary::SetMute(bool mute) {
    mute_ = mute;
    if (!mute_ && musicOn_ && !music_ && !musicName_.empty()) {
        // PlayMusic assigns musicName_ while it still uses its view of the name, so it must be
        // given a copy.
        std::string name = musicName_;
        PlayMusic(name, musicVolume_);
    }
    // Muting leaves the voice running at volume 0, so unmuting comes back further into the track.
    ApplyMusicVolume();
}

void SoundLibrary::SetGlobalVolume(float volume) {
    globalVolume_ = volume < 0 ? 0 : volume;
    ApplyMusicVolume();
}

void SoundLibrary::SetMusicOn(bool on) {
    musicOn_ = on;
    if (!on) {
        // Unlike muting, this ends the voice, so switching music on again starts the track from
        // its beginning.
        StopMusic(0.f);
    } else if (!music_ && !musicName_.empty()) {
        std::string name = musicName_;
        PlayMusic(name, musicVolume_);
    }
}

void SoundLibrary::SetSoundsOn(bool on) {
    soundsOn_ = on;
}

}  // namespace engine
