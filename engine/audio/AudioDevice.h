#pragma once
// Where mixed sound goes: the SDL audio device in the app, a silent one in tests and headless runs.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    // Interleaved stereo frames, already mixed.
    virtual void Submit(const float* stereo, int frames) = 0;
    // Frames handed over but not heard yet (the mixer keeps this near its target latency).
    virtual int QueuedFrames() const { return 0; }
    virtual void SetPaused(bool /*paused*/) {}
};

// Discards what it gets but keeps a few measurements for tests.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 48000) : rate_(sampleRate) {}
    int SampleRate() const override { return rate_; }
    void Submit(const float* stereo, int frames) override;

    int64_t FramesSubmitted() const { return frames_; }
    // Largest absolute sample since the last ResetPeak.
    float Peak() const { return peak_; }
    void ResetPeak() { peak_ = 0; }

private:
    int rate_;
    int64_t frames_ = 0;
    float peak_ = 0;
};

// Opens the default output with SDL; null when there is no audio device (logged).
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate = 48000);

}  // namespace engine
