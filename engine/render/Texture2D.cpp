/*
 * Keeps a texture's pixels in CPU memory and tracks which part of them changed, so that a consumer
 * can update its own copy piecemeal. Writes go to pixels_ and grow one pending rectangle; Apply
 * turns that into a numbered record, and GetAppliedRectSince merges the records newer than the
 * version a consumer last saw. Resizing or loading an image discards the records and forces a full
 * re-read. Rows are stored bottom first, so image encoding and decoding flip them.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/ImageCodec.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {
// Caps the history that GetAppliedRectSince walks; consumers that fall further behind re-read the
// whole texture.
constexpr size_t kMaxAppliedRecords = 64;
constexpr int kMaxTextureSize = 16384;
}  // namespace

Color32 ToColor32(const Color& c) {
    auto b = [](float v) {
        // Clamping comes first because a value outside 0..255 would wrap in the cast to a byte.
        // Rounding to nearest turns 0.5 into 128 and lets a byte survive a trip through ToColor
        // and back.
        v = std::clamp(v, 0.f, 1.f);
        return static_cast<uint8_t>(std::lround(v * 255.f));
    };
    return Color32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color ToColor(const Color32& c) {
    return Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    // Empty rectangles must be skipped: a default one sits at (0, 0) and would stretch the result
    // to that corner.
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return o;
    // The result also covers the gap between the two: a 2x2 at (0, 0) and a 1x1 at (4, 4) give a
    // 5x5 at (0, 0).
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    SetName("Texture2D");
    // A rejected size falls back to 1x1, so a constructed texture has at least one texel and Wrap
    // never takes a remainder by zero.
    if (!Reinitialize(width, height)) Reinitialize(1, 1);
}

bool Texture2D::Reinitialize(int width, int height) {
    // Checked before anything is modified, so a failed call keeps the old size and pixels.
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        RENDER_ERROR("Texture2D '{}': invalid size {}x{}", GetName(), width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
    SizeChanged();
    return true;
}

void Texture2D::SizeChanged() {
    // Both the pending and the recorded rectangles refer to the old size, so they are dropped.
    pending_ = {};
    applied_.clear();
    ++version_;
    fullSince_ = version_;  // everyone who saw an older version re-reads the whole texture
}

int Texture2D::Wrap(int v, int size) const {
    switch (wrap_) {
        case TextureWrapMode::Clamp:
            return std::clamp(v, 0, size - 1);
        case TextureWrapMode::Mirror: {
            const int period = size * 2;
            // The % operator keeps the sign of its left side, so the period is added and the
            // remainder taken again. With size 4, v = 5 gives m = 5 and mirrors to 2, while v = -1
            // gives m = 7 and mirrors to 0.
            int m = ((v % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default:
            // With size 4, v = -1 becomes 3 and v = 4 becomes 0.
            return ((v % size) + size) % size;
    }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    return pixels_[Index(Wrap(x, width_), Wrap(y, height_))];
}

Color Texture2D::GetPixel(int x, int y) const {
    return ToColor(GetPixel32(x, y));
}

void Texture2D::SetPixel32(int x, int y, const Color32& c) {
    // Unlike reads, writes do not follow the wrap mode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = c;
    MarkDirty({x, y, 1, 1});
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    SetPixel32(x, y, ToColor32(c));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // The half-texel shift puts whole numbers at texel centres: with width 4, u = 0.5 gives 1.5,
    // an even mix of texels 1 and 2.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    // Floor, not truncation, keeps the fraction in 0..1 for negative positions. At u = 0 the
    // position is -0.5, which mixes texels -1 and 0 equally, and GetPixel resolves -1 through the
    // wrap mode.
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0);
    const Color c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    auto lerp = [](const Color& p, const Color& q, float t) {
        return Color(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                     p.a + (q.a - p.a) * t);
    };
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width_, height_);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    // Block reads must lie wholly inside the texture; the wrap mode plays no part here.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width_ || y + bh > height_) {
        RENDER_ERROR("Texture2D '{}': GetPixels block ({}, {}, {}x{}) outside the texture", GetName(), x, y,
                     bw, bh);
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * static_cast<size_t>(bh));
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            out.push_back(ToColor(pixels_[Index(x + i, y + j)]));
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    return SetPixels(0, 0, width_, height_, colors);
}

bool Texture2D::SetPixels(int x, int y, int bw, int bh, std::span<const Color> colors) {
    // The colour count must match the block exactly. Nothing is written on failure, and an empty
    // block with no colours succeeds without marking anything dirty.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width_ || y + bh > height_ ||
        colors.size() != static_cast<size_t>(bw) * static_cast<size_t>(bh)) {
        RENDER_ERROR("Texture2D '{}': SetPixels block ({}, {}, {}x{}) with {} colours does not fit",
                     GetName(), x, y, bw, bh, colors.size());
        return false;
    }
    // Colours are consumed row by row, starting with the block's bottom row.
    size_t k = 0;
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            pixels_[Index(x + i, y + j)] = ToColor32(colors[k++]);
    MarkDirty({x, y, bw, bh});
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    return SetPixels32(0, 0, width_, height_, colors);
}

bool Texture2D::SetPixels32(int x, int y, int bw, int bh, std::span<const Color32> colors) {
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width_ || y + bh > height_ ||
        colors.size() != static_cast<size_t>(bw) * static_cast<size_t>(bh)) {
        RENDER_ERROR("Texture2D '{}': SetPixels32 block ({}, {}, {}x{}) with {} colours does not fit",
                     GetName(), x, y, bw, bh, colors.size());
        return false;
    }
    // No conversion is needed, so whole rows are copied; the destination advances by the texture's
    // width, the source by the block's.
    for (int j = 0; j < bh; ++j)
        std::copy_n(colors.begin() + static_cast<std::ptrdiff_t>(j) * bw, bw,
                    pixels_.begin() + Index(x, y + j));
    MarkDirty({x, y, bw, bh});
    return true;
}

void Texture2D::Fill(const Color32& c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    MarkAllDirty();
}

void Texture2D::MarkDirty(const PixelRect& r) {
    // Clip to the texture.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // Clipping a 4-wide rectangle at x = -2 leaves x = 0 and width 2. One wholly outside ends up
    // with x1 <= x0 or y1 <= y0 and is dropped.
    const int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
    if (x1 <= x0 || y1 <= y0) return;
    pending_ = pending_.Union({x0, y0, x1 - x0, y1 - y0});
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    // Takes effect even when there are no pending writes; the version changes only when there are
    // some.
    if (makeNoLongerReadable) readable_ = false;
    if (pending_.IsEmpty()) return;
    ++version_;
    applied_.push_back({version_, pending_});
    if (applied_.size() > kMaxAppliedRecords) {
        // Once the oldest record is dropped, consumers older than its version can no longer be
        // given a partial answer. One exactly at that version has already seen it, and the later
        // records are all still held.
        fullSince_ = std::max(fullSince_, applied_.front().version);
        applied_.erase(applied_.begin());
    }
    pending_ = {};
}

PixelRect Texture2D::GetAppliedRectSince(uint64_t version) const {
    // A consumer that is up to date gets an empty rectangle. The next check must come before the
    // merge, because the records alone would miss changes older than fullSince_.
    if (version >= version_) return {};
    if (version < fullSince_) return {0, 0, width_, height_};
    PixelRect r;
    for (const Applied& a : applied_)
        if (a.version > version) r = r.Union(a.rect);
    return r;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Files store the top row first.
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        // Output row 0 is read from the highest stored row. Each row is copied as raw bytes, which
        // relies on Color32 being four bytes in r, g, b, a order.
        const Color32* src = &pixels_[Index(0, height_ - 1 - y)];
        std::copy_n(reinterpret_cast<const uint8_t*>(src), static_cast<size_t>(width_) * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 4);
    }
    auto out = render_detail::EncodePng(rgba.data(), width_, height_);
    if (out.empty()) RENDER_ERROR("Texture2D '{}': PNG encoding failed", GetName());
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        // Uses the same row flip as EncodeToPNG, with all four channels handed to the encoder.
        const Color32* src = &pixels_[Index(0, height_ - 1 - y)];
        std::copy_n(reinterpret_cast<const uint8_t*>(src), static_cast<size_t>(width_) * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 4);
    }
    auto out = render_detail::EncodeJpg(rgba.data(), width_, height_, quality);
    if (out.empty()) RENDER_ERROR("Texture2D '{}': JPG encoding failed", GetName());
    return out;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Decoding goes into local buffers and the size is checked before any member changes, so both
    // failure paths leave the texture as it was.
    if (!render_detail::DecodeImage(bytes, rgba, w, h)) {
        RENDER_ERROR("Texture2D '{}': image data could not be decoded", GetName());
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) {
        RENDER_ERROR("Texture2D '{}': decoded image size {}x{} not supported", GetName(), w, h);
        return false;
    }
    width_ = w;
    height_ = h;
    // The old contents need no clearing, since the loop below overwrites every texel, turning the
    // file's top row into the highest stored row.
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                    reinterpret_cast<uint8_t*>(&pixels_[Index(0, y)]));
    // Must follow the new size and pixels; it makes consumers re-read everything, so no Apply is
    // needed after a load.
    SizeChanged();
    if (markNonReadable) readable_ = false;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::Clone() const {
    // The clone starts its own version history, with no pending rectangle and with readable_ set
    // to true. The pixels copied below include the source's writes that were not yet applied.
    auto t = std::make_shared<Texture2D>(width_, height_, format_, mipChain_);
    t->SetName(GetName());
    t->filter_ = filter_;
    t->wrap_ = wrap_;
    t->pixels_ = pixels_;
    return t;
}

bool Texture2D::ReadPixels(const PixelRect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    RenderDevice* dev = GetRenderDevice();
    if (!dev) {
        RENDER_ERROR("Texture2D '{}': ReadPixels needs a render device", GetName());
        return false;
    }
    // The destination is checked before the device is asked for pixels, so a block that cannot fit
    // costs no readback.
    if (destX < 0 || destY < 0 || destX + source.width > width_ || destY + source.height > height_) {
        RENDER_ERROR("Texture2D '{}': ReadPixels destination ({}, {}) {}x{} does not fit {}x{}", GetName(),
                     destX, destY, source.width, source.height, width_, height_);
        return false;
    }
    std::vector<Color32> block;
    if (!dev->ReadPixels(RenderTexture::GetActive(), source, block)) {
        RENDER_ERROR("Texture2D '{}': ReadPixels source ({}, {}) {}x{} is outside the target", GetName(),
                     source.x, source.y, source.width, source.height);
        return false;
    }
    // SetPixels32 stores the block and marks it dirty; the caller still has to call Apply to
    // publish it.
    return SetPixels32(destX, destY, source.width, source.height, block);
}

}  // namespace engine
