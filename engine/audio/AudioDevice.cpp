/*
 * Provides two outputs for mixed stereo: one only measures what it gets, the other queues it to
 * SDL. OpenSdlAudioDevice starts the audio subsystem and opens the device, then passes
 * responsibility for both to an SdlAudioDevice, whose destructor releases them.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

void NullAudioDevice::Submit(const float* stereo, int frames) {
    frames_ += frames;
    // With this argument order a NaN sample leaves the peak unchanged.
    for (int i = 0; i < frames * 2; ++i)
        peak_ = std::max(peak_, std::fabs(stereo[i]));
}

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    // SDL opens devices paused, so playback must be started here.
    SdlAudioDevice(SDL_AudioDeviceID id, int rate) : id_(id), rate_(rate) { SDL_PauseAudioDevice(id_, 0); }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int SampleRate() const override { return rate_; }
    void Submit(const float* stereo, int frames) override {
        // SDL counts bytes: 1024 frames are 8192 bytes.
        SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * 2 * sizeof(float)));
    }
    int QueuedFrames() const override {
        return static_cast<int>(SDL_GetQueuedAudioSize(id_) / (2 * sizeof(float)));
    }
    void SetPaused(bool paused) override { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }

private:
    SDL_AudioDeviceID id_;
    int rate_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no audio subsystem ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No callback is set, as SDL_QueueAudio requires, and no format changes are allowed, so SDL
    // converts from stereo float itself.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning("Audio: cannot open an output device ({}); sound is off", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(id, have.freq);
}

}  // namespace engine
