#pragma once
// PNG and JPG decode to RGBA8 and encode. The stb implementations (stb_image, stb_image_write and
// stb_truetype) are compiled once, in engine/io; other folders include the stb headers without defining
// the *_IMPLEMENTATION macros and link engine_io.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows top to bottom, width * height * 4 bytes

    // Larger images are refused (bounds the memory a file can ask for: 64 MB of pixels).
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

    static Image Blank(int width, int height, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 255);

    // PNG or JPG bytes to RGBA8; nullopt plus a reason for anything else or a corrupt file.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);

    bool IsValid() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4;
    }

    // Empty on an invalid image. Quality 1..100 (clamped).
    std::vector<uint8_t> EncodePng() const;
    std::vector<uint8_t> EncodeJpg(int quality = 90) const;
    // Encode and write atomically; false (logged) on failure.
    bool SavePng(const std::string& path) const;
    bool SaveJpg(const std::string& path, int quality = 90) const;

    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace engine
