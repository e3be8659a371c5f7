/*
 * Turns WAV bytes into interleaved float samples and reads them back at fractional positions.
 * FromWav walks the RIFF chunks, notes the format and the data range, validates them, and only
 * then lets DecodeSamples convert. Create takes ready samples instead; both paths drop a trailing
 * partial frame. A loader registered during static initialization sends .wav assets through
 * FromWav.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds the value byte by byte, so p needs no alignment, but the caller must have checked that
// four bytes are there. The top byte is widened first because shifting 128 or more left by 24
// would not fit in an int.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The result is false in every case, so DecodeSamples can return it directly; a null error just
// drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Needs a nonzero channel count, which FromWav checks first. Leftover bytes and partial frames are
// dropped: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
bool DecodeSamples(const WavFormat& f, const unsigned char* p, size_t size, std::vector<float>& out,
                   std::string* error) {
    const size_t bytesPer = f.bits / 8;
    // Depths under 8 bits give 0 bytes and would divide by zero below.
    if (bytesPer == 0) return Fail(error, "zero sample size");
    const size_t count = size / bytesPer;
    out.resize(count - count % f.channels);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char* s = p + i * bytesPer;
        float v = 0;
        if (f.tag == 3) {
            if (f.bits == 32) {
                std::memcpy(&v, s, 4);
            } else {
                double d;
                std::memcpy(&d, s, 8);
                v = static_cast<float>(d);
            }
            // A NaN or infinity would spread through interpolation and mixing, so it becomes
            // silence.
            if (!std::isfinite(v)) v = 0;
        } else {
            switch (f.bits) {
                case 8:
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 255 becomes
                    // about 0.992.
                    v = (static_cast<int>(s[0]) - 128) / 128.f;
                    break;
                case 16:
                    v = static_cast<int16_t>(U16(s)) / 32768.f;
                    break;
                case 24: {
                    int32_t x = s[0] | (s[1] << 8) | (s[2] << 16);
                    // Extends the sign from bit 23, so bytes FF FF FF give -1 and not 16777215.
                    if (x & 0x800000) x |= ~0xFFFFFF;
                    v = x / 8388608.f;
                    break;
                }
                case 32:
                    // Divides in double because a float cannot hold every 32-bit integer exactly.
                    v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
                    break;
                default:
                    return Fail(error, "unsupported PCM bit depth");
            }
        }
        out[i] = v;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name, std::string* error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // The length test comes first so that both compares stay inside the bytes.
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    WavFormat fmt;
    bool haveFmt = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A full 8-byte chunk header must remain, which also keeps avail from underflowing. Unknown
    // chunks are skipped; a repeated fmt or data chunk replaces the earlier one.
    while (pos + 8 <= n) {
        const unsigned char* chunk = b + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                Fail(error, "truncated fmt chunk");
                return nullptr;
            }
            fmt.tag = U16(b + body);
            fmt.channels = U16(b + body + 2);
            fmt.rate = U32(b + body + 4);
            fmt.bits = U16(b + body + 14);
            // The extensible layout keeps the actual format tag in the first two bytes of its
            // sub-format field, at offset 24.
            if (fmt.tag == 0xFFFE && size >= 40 && avail >= 40) fmt.tag = U16(b + body + 24);  // extensible
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b + body;
            dataSize = std::min<size_t>(size, avail);  // tolerate a data size that overruns the file
        }
        // An oversized chunk ends the walk, but a data chunk has already been recorded with its
        // clipped size.
        if (size > avail) break;
        // Chunk bodies are padded to an even length: a size of 5 advances by 6.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) {
        Fail(error, "no fmt chunk");
        return nullptr;
    }
    if (!data) {
        Fail(error, "no data chunk");
        return nullptr;
    }
    if (fmt.channels < 1 || fmt.channels > 8 || fmt.rate < 1000 || fmt.rate > 384000) {
        Fail(error, "unsupported channel count or sample rate");
        return nullptr;
    }
    const bool pcmOk = fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool floatOk = fmt.tag == 3 && (fmt.bits == 32 || fmt.bits == 64);
    if (!pcmOk && !floatOk) {
        Fail(error, "unsupported sample format");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->channels_ = fmt.channels;
    clip->frequency_ = static_cast<int>(fmt.rate);
    if (!DecodeSamples(fmt, data, dataSize, clip->data_, error)) return nullptr;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->channels_ = std::max(1, channels);
    clip->frequency_ = std::max(1, frequency);
    // channels_ is at least 1 by now, so the remainder is defined; 7 stereo samples are cut to 6.
    samples.resize(samples.size() - samples.size() % clip->channels_);
    clip->data_ = std::move(samples);
    return clip;
}

float AudioClip::SampleAt(double frame, int channel) const {
    if (frame < 0 || channels_ <= 0) return 0.f;
    const int64_t frames = GetSamples();
    const auto i = static_cast<int64_t>(frame);
    if (i >= frames) return 0.f;
    const float t = static_cast<float>(frame - static_cast<double>(i));
    // Wraps the channel, so asking a mono clip for channel 1 reads channel 0.
    const int ch = channel % channels_;
    const float a = data_[static_cast<size_t>(i * channels_ + ch)];
    // The last frame has no successor and holds its own value. Elsewhere, frame 2.25 gives a point
    // a quarter of the way from frame 2 to frame 3.
    const float b = (i + 1 < frames) ? data_[static_cast<size_t>((i + 1) * channels_ + ch)] : a;
    return a + (b - a) * t;
}

namespace {
// WAV files under resources/ and in bundles load as clips.
const bool g_wavLoader = [] {
    Resources::RegisterLoader(".wav", [](const AssetSource& src) -> std::unique_ptr<Object> {
        std::string error;
        auto clip = AudioClip::FromWav(src.data, src.name, &error);
        if (!clip) Log::Error("AudioClip: cannot read '{}': {}", src.file.string(), error);
        return clip;
    });
    return true;
}();
}  // namespace

}  // namespace engine
