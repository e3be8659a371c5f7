/*
 * Turns the component's four values into glow settings for a given weight, clamping what would be
 * out of range.
 */
#include "steps/decorating/BloomEffect.h"

#include <algorithm>

#include "engine/core/Reflection.h"

engine::GlowSettings BloomEffect::Settings(float weight) const {
    engine::GlowSettings s;
    // Weight scales only the intensity: 2.5 at weight 0.4 gives 1, and weights above 1 add
    // nothing.
    s.intensity = std::max(intensity, 0.f) * std::clamp(weight, 0.f, 1.f);
    s.threshold = std::clamp(threshold, 0.f, 1.f);
    s.radius = std::max(diffusion, 0.1f);
    s.downsample = std::clamp(downsample, 1, 16);
    return s;
}

ENGINE_TYPE(BloomEffect, "BloomEffect", engine::Component) {
    t.Field("intensity", &BloomEffect::intensity);
    t.Field("threshold", &BloomEffect::threshold);
    t.Field("diffusion", &BloomEffect::diffusion);
    t.Field("downsample", &BloomEffect::downsample);
}
