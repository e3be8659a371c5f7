/*
 * Adapts raw pixel buffers to the engine's Image class, which does the actual encoding and
 * decoding.
 */
#include "engine/render/detail/ImageCodec.h"

#include <algorithm>

#include "engine/io/Image.h"

namespace engine::render_detail {

namespace {
Image Wrap(const uint8_t* rgba, int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    // Widened before multiplying: 30000x30000x4 bytes would overflow an int.
    img.pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return img;
}
}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height) {
    // Must come before Wrap, where a negative side would turn into a huge size.
    if (width <= 0 || height <= 0) return {};
    return Wrap(rgba, width, height).EncodePng();
}

std::vector<uint8_t> EncodeJpg(const uint8_t* rgba, int width, int height, int quality) {
    if (width <= 0 || height <= 0) return {};
    return Wrap(rgba, width, height).EncodeJpg(std::clamp(quality, 1, 100));
}

bool DecodeImage(std::span<const uint8_t> bytes, std::vector<uint8_t>& out, int& width, int& height) {
    std::optional<Image> img = Image::Decode(bytes);
    if (!img || !img->IsValid()) return false;
    // Outputs are written after the checks, so a failed decode leaves the caller's values alone.
    out = std::move(img->pixels);
    width = img->width;
    height = img->height;
    return true;
}

}  // namespace engine::render_detail
