/*
 * Keeps a list of voices and mixes them into one interleaved stereo block per Advance, which goes
 * to the device. Play adds a voice and hands out its id; the other calls find the voice by that id
 * and change its settings. Ending a voice just sets its done flag: Find and the counts skip it
 * from then on, and Advance erases it after mixing. An id whose voice has ended is therefore
 * harmless, as calls on it do nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"

namespace engine {

namespace {
// Mix no more than this much at once (a long hitch skips sound instead of queuing seconds of it).
constexpr float kMaxMixSeconds = 0.25f;
}  // namespace

// A clip loaded only to be played (music through the sound library, say) has no scene field pointing at
// it: without this a level's clean-up would free it under a playing voice.
AudioSystem::AudioSystem()
    : device_(std::make_unique<NullAudioDevice>()),
      useScan_(Resources::AddUseScan([this](std::unordered_set<const Object*>& used) {
          // Voices marked done no longer hold their clip, even while they still wait in the list
          // to be erased.
          for (const Voice& v : voices_)
              if (!v.done && v.clip) used.insert(v.clip.Get());
      })) {}

AudioSystem::~AudioSystem() {
    // The scan callback captures this, so it must be gone before the voices are.
    Resources::RemoveUseScan(useScan_);
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // device_ is kept non-null, which GetDevice and Advance rely on when they dereference it.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id && !v.done) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id && !v.done) return &v;
    return nullptr;
}

AudioSystem::VoiceId AudioSystem::Play(const VoiceParams& p) {
    if (!p.clip || p.clip->GetSamples() == 0) return 0;
    Voice v;
    v.id = nextId_++;
    // Id 0 means "no voice" to callers, so the counter skips it when it wraps: after 4294967295
    // comes 1.
    if (nextId_ == 0) nextId_ = 1;
    v.clip = p.clip;
    v.owner = p.owner;
    // Remembered apart from the reference, so that a voice whose source was destroyed can be told
    // from one that had no source.
    v.hasOwner = p.owner != nullptr;
    v.group = p.group;
    v.volume = std::max(0.f, p.volume);
    v.pitch = p.pitch;
    v.loop = p.loop;
    v.delay = std::max(0.f, p.delay);
    // Seconds become clip frames: a start of 2 s in a 44100 Hz clip is frame 88200. A start past
    // the end is clamped to the length, where the first mix ends the voice or, when looping, wraps
    // it to 0.
    v.position = std::clamp(static_cast<double>(p.startTime) * p.clip->GetFrequency(), 0.0,
                            static_cast<double>(p.clip->GetSamples()));
    if (p.fadeIn > 0) {
        v.fade = 0;
        v.fadeStep = 1.f / p.fadeIn;
    }
    voices_.push_back(v);
    // The id is read from the local copy, so a handler that plays another sound and makes voices_
    // reallocate doesn't disturb it.
    if (OnVoicePlayed.Count()) OnVoicePlayed.Invoke(v.id, p);
    return v.id;
}

void AudioSystem::Stop(VoiceId id) {
    if (Voice* v = Find(id)) v->done = true;
}

void AudioSystem::FadeOut(VoiceId id, float seconds) {
    Voice* v = Find(id);
    if (!v) return;
    if (seconds <= 0) {
        v->done = true;
        return;
    }
    // The slope starts from the current level, so a voice caught halfway through its fade-in
    // doesn't jump: 0.5 over 2 s gives -0.25 per second.
    v->fadeStep = -v->fade / seconds;
    v->stopWhenSilent = true;
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}
void AudioSystem::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = std::max(0.f, volume);
}
void AudioSystem::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}
void AudioSystem::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}
void AudioSystem::SetGroup(VoiceId id, AudioMixerGroup* group) {
    if (Voice* v = Find(id)) v->group = group;
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    // The listener's pause isn't considered here: a voice held up by it still counts as playing.
    return v && !v->paused;
}

bool AudioSystem::Exists(VoiceId id) const {
    return Find(id) != nullptr;
}

float AudioSystem::GetTime(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || !v->clip) return 0.f;
    return static_cast<float>(v->position / v->clip->GetFrequency());
}

void AudioSystem::SetTime(VoiceId id, float seconds) {
    Voice* v = Find(id);
    if (!v || !v->clip) return;
    v->position = std::clamp(static_cast<double>(seconds) * v->clip->GetFrequency(), 0.0,
                             static_cast<double>(v->clip->GetSamples()));
}

void AudioSystem::StopAllOf(const AudioSource* owner) {
    // hasOwner keeps free voices, such as those of the sound library, out of the match.
    for (auto& v : voices_)
        if (v.hasOwner && v.owner.GetUnchecked() == owner) v.done = true;
}

void AudioSystem::StopAll() {
    for (auto& v : voices_)
        v.done = true;
}

int AudioSystem::ActiveVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

float AudioSystem::GainOf(const Voice& v) const {
    // Factors multiply: voice 0.5, listener 0.8 and source 0.5 give 0.2 before the group's gain.
    float gain = v.volume * listenerVolume_;
    if (v.hasOwner) {
        const AudioSource* s = v.owner.Get();
        if (!s) return 0.f;
        if (s->mute) return 0.f;
        gain *= std::max(0.f, s->volume);
    }
    if (v.group) gain *= AudioMixer::GroupGain(v.group.Get());
    return gain;
}

void AudioSystem::Advance(float seconds) {
    if (seconds <= 0 || listenerPaused_) return;
    const int rate = device_->SampleRate();
    // The fraction of a frame is carried over so that rounding doesn't make sound drift behind
    // real time. At 44100 Hz, 0.0166 s is 732.06 frames: 732 are mixed now and 0.06 waits for the
    // next call.
    pendingFrames_ += std::min(seconds, kMaxMixSeconds) * rate;
    const int frames = static_cast<int>(pendingFrames_);
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    mix_.assign(static_cast<size_t>(frames) * 2, 0.f);

    for (auto& v : voices_) {
        if (v.done) continue;
        AudioClip* clip = v.clip.Get();
        // A source destroyed mid-sound takes its voices with it.
        if (!clip || (v.hasOwner && !v.owner)) {
            v.done = true;
            continue;
        }
        // Tested after the owner check, so paused voices of a destroyed source go too. A paused
        // voice holds its position, its delay and its fade.
        if (v.paused) continue;
        int start = 0;
        if (v.delay > 0) {
            // A delay can end inside a block. At 48000 Hz, 0.03 s is 1440 frames: a block of 800
            // only shortens the delay, and the next one starts the voice at about frame 640.
            const int wait = static_cast<int>(std::ceil(v.delay * rate));
            if (wait >= frames) {
                v.delay -= static_cast<float>(frames) / rate;
                continue;
            }
            start = wait;
            v.delay = 0;
        }
        // Clip frames per device frame: a 22050 Hz clip on a 44100 Hz device advances 0.5 at pitch
        // 1. A negative pitch counts as 0, which holds the voice on one sample.
        const double step = static_cast<double>(clip->GetFrequency()) / rate * std::max(0.f, v.pitch);
        const double length = static_cast<double>(clip->GetSamples());
        const bool stereo = clip->GetChannels() >= 2;
        // Read once per block, so changes to volume, mute or group take effect at the next block.
        const float gain = GainOf(v);
        const float fadePerFrame = v.fadeStep / rate;
        for (int f = start; f < frames; ++f) {
            if (v.position >= length) {
                // A zero step ends even a looping voice that stands at the end of its clip.
                if (!v.loop || step <= 0) {
                    v.done = true;
                    break;
                }
                // Taking the remainder keeps the overshoot, so a loop doesn't lose a fraction of a
                // frame at each turn.
                v.position = std::fmod(v.position, length);
            }
            const float l = clip->SampleAt(v.position, 0);
            const float r = stereo ? clip->SampleAt(v.position, 1) : l;
            const float g = gain * std::clamp(v.fade, 0.f, 1.f);
            mix_[static_cast<size_t>(f) * 2] += l * g;
            mix_[static_cast<size_t>(f) * 2 + 1] += r * g;
            v.position += step;
            if (v.fadeStep != 0) {
                v.fade += fadePerFrame;
                if (v.fade >= 1.f && v.fadeStep > 0) {
                    v.fade = 1.f;
                    v.fadeStep = 0;
                } else if (v.fade <= 0.f && v.fadeStep < 0) {
                    v.fade = 0.f;
                    if (v.stopWhenSilent) {
                        v.done = true;
                        break;
                    }
                    v.fadeStep = 0;
                }
            }
        }
    }
    for (float& s : mix_)
        s = std::clamp(s, -1.f, 1.f);
    device_->Submit(mix_.data(), frames);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.done; }),
                  voices_.end());
}

void AudioSystem::OnUpdate() {
    if (GetWorld().IsApplicationPaused()) return;
    Advance(Time::UnscaledDeltaTime());
}

void AudioSystem::OnWorldShutdown() {
    voices_.clear();
    device_ = std::make_unique<NullAudioDevice>();
}

}  // namespace engine
