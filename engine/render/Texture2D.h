#pragma once
// CPU-side textures. Pixels are RGBA32, row 0 at the bottom (y up), like texture coordinates.
// Writes mark a dirty rectangle; Apply() publishes it (version + rectangle) for the GPU upload.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, Alpha8, ARGB32 };  // all stored as RGBA32 on the CPU
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// Integer pixel rectangle (x, y from the bottom left).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
    // Smallest rectangle holding both (an empty one is ignored).
    PixelRect Union(const PixelRect& o) const;
};

class Texture : public Object {
public:
    virtual ~Texture() = default;
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    FilterMode GetFilterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) { filter_ = f; }
    TextureWrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w) { wrap_ = w; }
    // Bumped whenever the GPU copy must change (Apply, resize, load).
    uint64_t GetVersion() const { return version_; }

protected:
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    uint64_t version_ = 1;
};

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat GetFormat() const { return format_; }
    bool HasMipChain() const { return mipChain_; }
    bool IsReadable() const { return readable_; }

    // Resizes (contents cleared to transparent black). Returns false for non-positive sizes.
    bool Reinitialize(int width, int height);

    // Coordinates outside the texture follow the wrap mode.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& c);
    void SetPixel32(int x, int y, const Color32& c);
    // u, v in 0..1 over the whole texture; texel centres at (i + 0.5) / size.
    Color GetPixelBilinear(float u, float v) const;

    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const { return pixels_; }
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
    // Fills every texel (marks the whole texture dirty).
    void Fill(const Color32& c);

    // Direct texel access for tight loops (row-major, bottom row first). Call MarkDirty for what you wrote.
    std::span<const Color32> GetRawPixels() const { return pixels_; }
    std::span<Color32> GetRawPixelsForWrite() { return pixels_; }
    void MarkDirty(const PixelRect& r);
    void MarkAllDirty() { MarkDirty({0, 0, width_, height_}); }

    // Publishes the pending writes: bumps the version and moves the dirty rectangle to the applied one.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    PixelRect GetPendingDirtyRect() const { return pending_; }
    // Union of rectangles applied since `version` (full texture if the history is gone or the size changed).
    PixelRect GetAppliedRectSince(uint64_t version) const;

    // Encoding: the PNG keeps alpha; the JPG drops it. Empty on failure (logged).
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // Decodes PNG/JPG bytes, resizing to the image; false (texture unchanged) on bad data.
    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);

    std::shared_ptr<Texture2D> Clone() const;

    // Copies `source` of the active render texture (or the back buffer when none is active) to
    // (destX, destY). Needs a render device; false and logged otherwise.
    bool ReadPixels(const PixelRect& source, int destX, int destY, bool recalculateMipMaps = false);

private:
    int Wrap(int v, int size) const;
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
    void SizeChanged();

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    std::vector<Color32> pixels_;
    PixelRect pending_;
    struct Applied {
        uint64_t version;
        PixelRect rect;
    };
    std::vector<Applied> applied_;
    uint64_t fullSince_ = 1;  // consumers older than this re-read everything
};

// Converting helpers shared by textures and meshes.
Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);

}  // namespace engine
