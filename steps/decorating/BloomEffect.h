#pragma once
// The glow look of a post-processing volume: how bright a surface must be to glow and how far and how
// strongly its light spreads. Read from the volume's own object while the effect is enabled.

#include "engine/core/Component.h"
#include "engine/render/GlowSettings.h"

class BloomEffect : public engine::Component {
public:
    float intensity = 2.5f;
    float threshold = 0.5f;
    // Spread in pixels of the reduced picture.
    float diffusion = 2.f;
    int downsample = 4;

    engine::GlowSettings Settings(float weight) const;
};
