#pragma once
// The sponge's rub over the swan, as a player's finger does it: a looping figure over the middle of the
// screen, turned a little each sweep so the rubs cover the whole piece.

#include <cmath>
#include <vector>

#include "engine/math/Types.h"

// As much shine as the swan level asks before its Next button.
constexpr float kPolishedEnough = 0.85f;

inline std::vector<engine::Vec2> PolishRub(engine::Vec2 screen, int sweep) {
    std::vector<engine::Vec2> path;
    for (int f = 0; f <= 200; ++f) {
        const float t = static_cast<float>(f) / 200.f * 6.2831853f;
        path.push_back(screen * 0.5f + engine::Vec2(std::sin(t * 3.f + sweep) * screen.x * 0.12f,
                                                    std::sin(t * 2.f + sweep * 0.5f) * screen.y * 0.12f));
    }
    return path;
}
