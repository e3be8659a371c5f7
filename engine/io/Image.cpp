#include "engine/io/Image.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/io/File.h"
#include "engine/io/IoLog.h"

namespace engine {
namespace {

void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool IsJpg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Every chunk must fit in the file: the decoder grows its buffer to a chunk's declared length before it
// reads the data, so a lying length would cost gigabytes.
bool PngChunksFit(std::span<const uint8_t> b) {
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        uint32_t len = (uint32_t{b[pos]} << 24) | (uint32_t{b[pos + 1]} << 16) | (uint32_t{b[pos + 2]} << 8) |
                       uint32_t{b[pos + 3]};
        if (len > b.size() - pos - 12) return false;
        bool end = std::memcmp(b.data() + pos + 4, "IEND", 4) == 0;
        // An empty data chunk makes the decoder copy zero bytes to a null buffer; no encoder writes one.
        if (len == 0 && std::memcmp(b.data() + pos + 4, "IDAT", 4) == 0) return false;
        pos += 12 + static_cast<size_t>(len);
        if (end) return true;
    }
    return pos == b.size();
}

// The installed decoder trusts the symbol counts of a Huffman table and writes past its arrays when they
// add up to more than 256. Refuse such files before they reach it: every FF C4 byte pair is read as a
// table segment the way the decoder would read it (zeros past the end), wherever it sits, so no resync
// trick of the decoder can reach an unchecked one.
bool JpgHuffmanTablesSane(std::span<const uint8_t> b) {
    auto at = [&](size_t i) -> size_t { return i < b.size() ? b[i] : 0; };
    for (size_t pos = 0; pos + 1 < b.size(); ++pos) {
        if (b[pos] != 0xFF || b[pos + 1] != 0xC4) continue;
        size_t p = pos + 2;
        long left = static_cast<long>((at(p) << 8) | at(p + 1)) - 2;
        p += 2;
        while (left > 0 && p < b.size()) {
            size_t n = 0;
            for (size_t i = 1; i <= 16; ++i)
                n += at(p + i);
            if (n > 256) return false;
            p += 17 + n;
            left -= static_cast<long>(17 + n);
        }
    }
    return true;
}

}  // namespace

Image Image::Blank(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = a;
    }
    return img;
}

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
    if (!IsPng(bytes) && !IsJpg(bytes)) return fail("not a PNG or JPG image");
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (IsPng(bytes) && !PngChunksFit(bytes)) return fail("corrupt image: chunk longer than the file");
    if (IsJpg(bytes) && !JpgHuffmanTablesSane(bytes)) return fail("corrupt image: bad Huffman table");
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
        return fail(std::string("corrupt image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<int64_t>(w) * h > kMaxPixels)
        return fail("image size out of range");
    unsigned char* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!data) {
        return fail(std::string("corrupt image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    }
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
    auto bytes = File::ReadAllBytes(path);
    if (!bytes) {
        if (error) *error = "file not found: " + path;
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (!IsValid()) return out;
    if (!stbi_write_png_to_func(Collect, &out, width, height, 4, pixels.data(), width * 4)) out.clear();
    return out;
}

std::vector<uint8_t> Image::EncodeJpg(int quality) const {
    std::vector<uint8_t> out;
    if (!IsValid()) return out;
    quality = std::clamp(quality, 1, 100);
    if (!stbi_write_jpg_to_func(Collect, &out, width, height, 4, pixels.data(), quality)) out.clear();
    return out;
}

bool Image::SavePng(const std::string& path) const {
    auto bytes = EncodePng();
    if (bytes.empty()) {
        io_detail::LogError("Could not encode PNG for " + path);
        return false;
    }
    return File::WriteAtomic(path, bytes);
}

bool Image::SaveJpg(const std::string& path, int quality) const {
    auto bytes = EncodeJpg(quality);
    if (bytes.empty()) {
        io_detail::LogError("Could not encode JPG for " + path);
        return false;
    }
    return File::WriteAtomic(path, bytes);
}

}  // namespace engine
