#pragma once
// Sphere dabs on an RGBA32 texel buffer through a texel-to-surface map, and the counters that follow the
// texels as they change (never a whole-texture pass per dab).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "engine/paint/TexelSurfaceMap.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class PaintBlendMode {
    AlphaBlend,   // towards the colour by its alpha (the alpha channel composites "over")
    Subtractive,  // removes the colour (erasing: paint (0,0,0,1) to take the alpha away)
    Additive,
    Replace,  // the colour itself, weighted by strength
};

struct PaintBrush {
    Color color{1.f, 1.f, 1.f, 1.f};
    float radius = 0.1f;   // world units
    float hardness = 1.f;  // 1: full strength to the rim; 0: strength falls off linearly from the centre
    float opacity = 1.f;
    PaintBlendMode blendMode = PaintBlendMode::AlphaBlend;
    Vec4 channelWeights{1.f};  // per-channel scale of the strength (r, g, b, a)
};

// Follows texels as they change. Recount() is the one full pass (at set-up and after a clear).
class PaintCounter {
public:
    virtual ~PaintCounter() = default;
    virtual void Recount(std::span<const Color32> pixels) = 0;
    virtual void OnTexelChanged(size_t index, Color32 before, Color32 after) = 0;
};

// Texels whose channel reaches a threshold, per channel (r, g, b, a).
class ChannelCounts : public PaintCounter {
public:
    explicit ChannelCounts(float threshold = 0.5f) { SetThreshold(threshold); }
    // Threshold in 0..1; a channel counts when value / 255 >= threshold. Takes effect at the next Recount.
    void SetThreshold(float threshold);
    float GetThreshold() const { return threshold_; }
    int64_t Count(int channel) const { return channel >= 0 && channel < 4 ? counts_[channel] : 0; }
    int64_t CountR() const { return counts_[0]; }
    int64_t CountG() const { return counts_[1]; }
    int64_t CountB() const { return counts_[2]; }
    int64_t CountA() const { return counts_[3]; }
    int64_t Total() const { return total_; }
    void Reset() { counts_[0] = counts_[1] = counts_[2] = counts_[3] = 0; }

    void Recount(std::span<const Color32> pixels) override;
    void OnTexelChanged(size_t index, Color32 before, Color32 after) override;

private:
    bool Passes(uint8_t v) const { return v >= thresholdByte_; }
    float threshold_ = 0.5f;
    int thresholdByte_ = 128;
    int64_t counts_[4] = {0, 0, 0, 0};
    int64_t total_ = 0;
};

// Texels that differ from a reference (the texture as it was, a colour or another image) by more than a
// per-channel tolerance.
class ChangeCounts : public PaintCounter {
public:
    explicit ChangeCounts(float tolerance = 0.1f) { SetTolerance(tolerance); }
    void SetTolerance(float tolerance);  // 0..1 per channel; takes effect at the next Recount
    float GetTolerance() const { return tolerance_; }
    // Reference images must match the texture size; a colour applies to every texel.
    void SetReference(std::vector<Color32> pixels);
    void SetReferenceColor(Color32 color);
    bool HasReference() const { return !reference_.empty() || hasColor_; }

    int64_t Count() const { return changed_; }
    int64_t Total() const { return total_; }
    // Changed texels over all texels; 0 before anything was counted.
    float Ratio() const {
        return total_ > 0 ? static_cast<float>(static_cast<double>(changed_) / static_cast<double>(total_))
                          : 0.f;
    }

    void Recount(std::span<const Color32> pixels) override;
    void OnTexelChanged(size_t index, Color32 before, Color32 after) override;

private:
    Color32 Reference(size_t index) const {
        return hasColor_ || index >= reference_.size() ? color_ : reference_[index];
    }
    bool Differs(size_t index, Color32 c) const;
    float tolerance_ = 0.1f;
    int toleranceByte_ = 26;
    std::vector<Color32> reference_;
    Color32 color_{0, 0, 0, 0};
    bool hasColor_ = false;
    int64_t changed_ = 0;
    int64_t total_ = 0;
};

struct DabResult {
    PixelRect dirty;      // texels written (empty when none changed)
    int64_t touched = 0;  // texels inside the sphere
    int64_t changed = 0;  // texels whose value changed
};

// Blends one texel; strength in 0..1 already holds opacity and falloff.
Color32 BlendTexel(Color32 dst, const PaintBrush& brush, float strength);
// Strength of the brush at squared distance d2 from its centre.
float BrushStrength(const PaintBrush& brush, float d2);

// Paints a sphere (world centre, brush radius) on pixels through the map; the mesh is placed by localToWorld.
DabResult PaintDab(const TexelSurfaceMap& map, std::span<const Vec3> positions, const Mat4& localToWorld,
                   Vec3 centre, const PaintBrush& brush, std::span<Color32> pixels,
                   std::span<PaintCounter* const> counters = {});
// The same result by visiting every mapped texel: the reference for tests and benchmarks.
DabResult PaintDabFullPass(const TexelSurfaceMap& map, std::span<const Vec3> positions,
                           const Mat4& localToWorld, Vec3 centre, const PaintBrush& brush,
                           std::span<Color32> pixels, std::span<PaintCounter* const> counters = {});

}  // namespace engine
