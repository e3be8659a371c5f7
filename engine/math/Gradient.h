#pragma once
// Colour ramp from separate colour and alpha keys.

#include <vector>

#include "engine/math/Color.h"

namespace engine {

template <class C>
struct Reflect;  // the engine's field registry (engine/core/Reflection.h)

struct GradientColorKey {
    Color color;
    float time = 0.f;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Keys are sorted by time; with no keys the colour reads white and alpha 1.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    // Blend: linear between keys; Fixed: the first key at or after t. Ends are held.
    Color Evaluate(float t) const;

    GradientMode mode = GradientMode::Blend;

    bool operator==(const Gradient&) const = default;

private:
    template <class>
    friend struct ::engine::Reflect;
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
