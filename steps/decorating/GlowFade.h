#pragma once
// The day and night colours of a glow surface and the fade between them.

#include "engine/math/Color.h"
#include "engine/math/Types.h"

struct GlowFade {
    engine::Color night_col{0, 0, 0, 1};
    engine::Color day_col{0, 0, 0, 0};
    engine::Color target_col{0, 0, 0, 0};
    float H = 0.f, S = 0.f, V = 0.f;
    float speed = 0.1f;

    // Day is the colour as found; night keeps the hue at half the saturation and a third of the value.
    void Init(const engine::Color& current);
    // Moves by (frame time / speed) of the way to the target, all four channels.
    engine::Color Step(const engine::Color& current, float deltaTime) const;
    // The development shortcut that forces night; only in developer builds.
    static bool NightKeyPressed();
};
