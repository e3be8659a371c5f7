/*
 * Applies spherical brush dabs to a texel buffer and keeps running counts in step with the texels.
 * A dab finds texels through the surface map, and DabWriter turns squared distance into strength,
 * blends, stores changed values and tells the counters. Counters adjust by the difference between
 * old and new value, so they need a Recount first, and another whenever pixels change by other
 * means or a threshold, tolerance or reference is replaced. The two dab functions share the writer
 * and differ in how they find texels.
 */
#include "engine/paint/PaintOps.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounds to nearest: 0.5 becomes 128. Clamping first keeps the cast in byte range, which lets the
// blend modes overshoot freely.
uint8_t ToByte(float v) {
    v = std::clamp(v, 0.f, 1.f);
    return static_cast<uint8_t>(static_cast<int>(v * 255.f + 0.5f));
}

float ToFloat(uint8_t v) {
    return static_cast<float>(v) / 255.f;
}

struct RectBuilder {
    // Inverted start values make the first Add set all bounds, and maxX below zero marks an empty
    // rectangle. Columns 3 to 7 give a width of 5.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    void Add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    PixelRect Rect() const {
        if (maxX < 0) return {};
        return {minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
};

// Shared by both passes so they cannot differ in anything but which texels they visit.
struct DabWriter {
    // Both dab functions fill this as an aggregate, so the order of the members matters.
    const PaintBrush& brush;
    std::span<Color32> pixels;
    std::span<PaintCounter* const> counters;
    int width;
    DabResult result;
    RectBuilder rect;

    void Visit(int texel, float d2) {
        // Counts texels the sphere reaches even when strength is zero, as at the rim of a soft
        // brush.
        ++result.touched;
        float strength = BrushStrength(brush, d2);
        if (!(strength > 0.f)) return;
        size_t idx = static_cast<size_t>(texel);
        Color32 before = pixels[idx];
        Color32 after = BlendTexel(before, brush, strength);
        // Weak dabs can round back to the same byte: adding 0.001 to a value of 10 gives 10.255,
        // stored as 10. Such texels stay out of the dirty rectangle and the counters.
        if (after == before) return;
        pixels[idx] = after;
        ++result.changed;
        rect.Add(texel % width, texel / width);
        for (PaintCounter* c : counters)
            c->OnTexelChanged(idx, before, after);
    }
};

// The exact size match keeps texel indices from the map inside the buffer. Widening before the
// multiplication avoids int overflow.
bool ValidTarget(const TexelSurfaceMap& map, std::span<Color32> pixels) {
    return map.IsBuilt() &&
           pixels.size() == static_cast<size_t>(map.Width()) * static_cast<size_t>(map.Height());
}

}  // namespace

// ----- counters -----

void ChannelCounts::SetThreshold(float threshold) {
    threshold_ = std::clamp(threshold, 0.f, 1.f);
    // Smallest byte that reaches the threshold: 0.5 gives 127.5, so 128. The small subtraction
    // stops a product that rounding left just above a whole number from being pushed up to the
    // next byte.
    thresholdByte_ = static_cast<int>(std::ceil(threshold_ * 255.f - 1e-4f));
}

void ChannelCounts::Recount(std::span<const Color32> pixels) {
    Reset();
    total_ = static_cast<int64_t>(pixels.size());
    for (const Color32& c : pixels) {
        counts_[0] += Passes(c.r);
        counts_[1] += Passes(c.g);
        counts_[2] += Passes(c.b);
        counts_[3] += Passes(c.a);
    }
}

void ChannelCounts::OnTexelChanged(size_t, Color32 before, Color32 after) {
    // Adds 1, 0 or -1: with threshold byte 128, going from 100 to 200 adds one, and 200 to 220
    // adds nothing. Changing the threshold without a Recount would make these steps disagree with
    // the stored counts.
    counts_[0] += static_cast<int>(Passes(after.r)) - static_cast<int>(Passes(before.r));
    counts_[1] += static_cast<int>(Passes(after.g)) - static_cast<int>(Passes(before.g));
    counts_[2] += static_cast<int>(Passes(after.b)) - static_cast<int>(Passes(before.b));
    counts_[3] += static_cast<int>(Passes(after.a)) - static_cast<int>(Passes(before.a));
}

void ChangeCounts::SetTolerance(float tolerance) {
    tolerance_ = std::clamp(tolerance, 0.f, 1.f);
    // Rounded to a byte; 0.1 gives 26. Differs compares with a strict >, so a difference of 26 is
    // still unchanged and 27 counts.
    toleranceByte_ = static_cast<int>(tolerance_ * 255.f + 0.5f);
}

void ChangeCounts::SetReference(std::vector<Color32> pixels) {
    reference_ = std::move(pixels);
    hasColor_ = false;
}

void ChangeCounts::SetReferenceColor(Color32 color) {
    reference_.clear();
    color_ = color;
    hasColor_ = true;
}

bool ChangeCounts::Differs(size_t index, Color32 c) const {
    Color32 r = Reference(index);
    int t = toleranceByte_;
    return std::abs(c.r - r.r) > t || std::abs(c.g - r.g) > t || std::abs(c.b - r.b) > t ||
           std::abs(c.a - r.a) > t;
}

void ChangeCounts::Recount(std::span<const Color32> pixels) {
    changed_ = 0;
    total_ = static_cast<int64_t>(pixels.size());
    // Also reached when a reference image has the wrong size, which is then replaced. The count
    // after adopting the current pixels is 0, and later calls of the same size keep comparing with
    // that snapshot.
    if (!hasColor_ && reference_.size() != pixels.size()) {
        // No usable reference: the texture as it is now is the original.
        reference_.assign(pixels.begin(), pixels.end());
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        changed_ += Differs(i, pixels[i]);
}

void ChangeCounts::OnTexelChanged(size_t index, Color32 before, Color32 after) {
    changed_ += static_cast<int>(Differs(index, after)) - static_cast<int>(Differs(index, before));
}

// ----- blending -----

float BrushStrength(const PaintBrush& brush, float d2) {
    if (!(brush.radius > 0.f)) return 0.f;
    float r2 = brush.radius * brush.radius;
    if (d2 > r2) return 0.f;
    float falloff = 1.f;
    float h = std::clamp(brush.hardness, 0.f, 1.f);
    // Full hardness skips this block, which also keeps 1 - h from being a zero divisor. With
    // hardness 0.5, a texel at three quarters of the radius gets (1 - 0.75) / (1 - 0.5) = 0.5.
    if (h < 1.f) {
        float x = std::sqrt(d2) / brush.radius;
        if (x > h) falloff = std::clamp((1.f - x) / (1.f - h), 0.f, 1.f);
    }
    return std::clamp(brush.opacity, 0.f, 1.f) * falloff;
}

Color32 BlendTexel(Color32 dst, const PaintBrush& brush, float strength) {
    const Color& s = brush.color;
    const Vec4& w = brush.channelWeights;
    float d[4] = {ToFloat(dst.r), ToFloat(dst.g), ToFloat(dst.b), ToFloat(dst.a)};
    float src[4] = {s.r, s.g, s.b, s.a};
    float out[4];
    switch (brush.blendMode) {
        case PaintBlendMode::AlphaBlend: {
            // The brush alpha scales the strength in this mode: 0.2 towards 1 at a = 0.5 gives
            // 0.6. The alpha channel heads for 1 rather than for the brush alpha, so it can only
            // grow.
            float a = strength * std::clamp(s.a, 0.f, 1.f);
            for (int c = 0; c < 3; ++c)
                out[c] = d[c] + (src[c] - d[c]) * a * w[c];
            out[3] = d[3] + (1.f - d[3]) * a * w[3];
            break;
        }
        // Here and in the modes below, brush alpha is an ordinary channel and does not weaken the
        // colour. Subtracting (0,0,0,1) at strength 0.25 lowers alpha by 0.25 and leaves colour
        // alone.
        case PaintBlendMode::Subtractive:
            for (int c = 0; c < 4; ++c)
                out[c] = d[c] - src[c] * strength * w[c];
            break;
        case PaintBlendMode::Additive:
            for (int c = 0; c < 4; ++c)
                out[c] = d[c] + src[c] * strength * w[c];
            break;
        case PaintBlendMode::Replace:
        default:
            for (int c = 0; c < 4; ++c)
                out[c] = d[c] + (src[c] - d[c]) * strength * w[c];
            break;
    }
    return Color32(ToByte(out[0]), ToByte(out[1]), ToByte(out[2]), ToByte(out[3]));
}

DabResult PaintDab(const TexelSurfaceMap& map, std::span<const Vec3> positions, const Mat4& localToWorld,
                   Vec3 centre, const PaintBrush& brush, std::span<Color32> pixels,
                   std::span<PaintCounter* const> counters) {
    if (!ValidTarget(map, pixels)) return {};
    DabWriter writer{brush, pixels, counters, map.Width(), {}, {}};
    map.ForEachTexelInSphere(positions, localToWorld, centre, brush.radius,
                             [&](int texel, float d2) { writer.Visit(texel, d2); });
    writer.result.dirty = writer.rect.Rect();
    return writer.result;
}

DabResult PaintDabFullPass(const TexelSurfaceMap& map, std::span<const Vec3> positions,
                           const Mat4& localToWorld, Vec3 centre, const PaintBrush& brush,
                           std::span<Color32> pixels, std::span<PaintCounter* const> counters) {
    if (!ValidTarget(map, pixels) || !(brush.radius > 0.f)) return {};
    Mat3 linear(localToWorld);
    // A flattened transform has no inverse, so the centre could not be taken into mesh space. The
    // negated form also rejects NaN.
    if (!(std::fabs(glm::determinant(linear)) > 1e-20f)) return {};
    Vec3 localCentre = glm::inverse(linear) * (centre - Vec3(localToWorld[3]));
    float r2 = brush.radius * brush.radius;
    DabWriter writer{brush, pixels, counters, map.Width(), {}, {}};
    map.ForEachTexel(positions, [&](int texel, Vec3 p) {
        // Takes the local offset back to world units, where the radius is measured. With scale 2,
        // translation (1,0,0) and centre (3,0,0), the local centre is (1,0,0); a texel at
        // (1.5,0,0) is then 1 unit away.
        Vec3 w = linear * (p - localCentre);
        float d2 = glm::dot(w, w);
        if (d2 <= r2) writer.Visit(texel, d2);
    });
    writer.result.dirty = writer.rect.Rect();
    return writer.result;
}

}  // namespace engine
