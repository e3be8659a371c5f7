#pragma once
// The glow on pixels held by the CPU: bright parts kept, blurred and added back. The null device runs
// it so headless runs see the same picture a GPU would give; the slow form is the reference it is
// measured against.

#include <vector>

#include "engine/math/Types.h"
#include "engine/render/GlowSettings.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GlowFilter {
public:
    // Glows `rect` of a buffer `width` pixels wide: blur at reduced size, two one-dimensional passes.
    static void Apply(std::vector<Color32>& pixels, int width, const PixelRect& rect, const GlowSettings& s);
    // The same at full size with a square kernel (slow; for comparisons).
    static void ApplyNaive(std::vector<Color32>& pixels, int width, const PixelRect& rect,
                           const GlowSettings& s);
    // The part of a colour above the threshold, hue kept.
    static Vec3 BrightPart(const Vec3& c, float threshold);
    // Normalised Gaussian weights from the centre outwards.
    static std::vector<float> Kernel(float sigma);
};

}  // namespace engine
