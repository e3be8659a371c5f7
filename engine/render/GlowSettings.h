#pragma once
// How a camera's picture glows: what counts as bright, how far the light spreads and how strongly it is
// added back. The spread is measured in the reduced picture, so the cost barely grows with the radius.

namespace engine {

struct GlowSettings {
    // Channel level (0..1) above which a pixel starts to glow.
    float threshold = 0.5f;
    // Factor of the blurred light added back onto the picture.
    float intensity = 2.5f;
    // Blur spread (Gaussian sigma) in pixels of the reduced picture.
    float radius = 2.f;
    // The bright parts are blurred at 1/downsample of the size.
    int downsample = 4;
};

}  // namespace engine
