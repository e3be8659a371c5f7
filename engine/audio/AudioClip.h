#pragma once
// Decoded sound: interleaved float samples at the file's own rate and channel count.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // Decodes a RIFF/WAVE file (PCM 8/16/24/32-bit, IEEE float 32/64, mono to 8 channels).
    // Null with `error` filled for anything else; never reads outside `bytes`.
    static std::unique_ptr<AudioClip> FromWav(std::string_view bytes, std::string name,
                                              std::string* error = nullptr);
    // A clip from samples already in memory (generated tones, tests).
    static std::unique_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);

    int GetChannels() const { return channels_; }
    int GetFrequency() const { return frequency_; }
    int64_t GetSamples() const { return channels_ > 0 ? static_cast<int64_t>(data_.size()) / channels_ : 0; }
    float GetLength() const { return frequency_ > 0 ? static_cast<float>(GetSamples()) / frequency_ : 0.f; }
    const std::vector<float>& GetData() const { return data_; }

    // Sample of one channel at a fractional frame position (linear interpolation; 0 outside).
    float SampleAt(double frame, int channel) const;

private:
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace engine
