/*
 * Evaluates a colour ramp whose colour and alpha keys form two independent tracks. SetKeys sorts
 * both by time, and Evaluate runs each through the shared Sample template, then joins the results.
 * Getter and mixer callbacks let Sample serve either key type.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// Blends between the key before t and the first key at or after it.
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // The early returns leave t strictly between the first and last key, so the search can start
    // at the second.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t)
        ++i;
    if (i >= keys.size()) return get(keys.back());
    const Key& b = keys[i];
    // Fixed takes the later key: with keys at 0.2 and 0.6, t = 0.3 reads the one at 0.6, while
    // Blend mixes with f = 0.25.
    if (mode == GradientMode::Fixed) return get(b);
    const Key& a = keys[i - 1];
    float span = b.time - a.time;
    float f = span > 0.f ? (t - a.time) / span : 1.f;
    return mix(get(a), get(b), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode m)
    : mode(m) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    // Keys written straight from data may be out of order.
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    if (!std::is_sorted(colorKeys_.begin(), colorKeys_.end(), byTime) ||
        !std::is_sorted(alphaKeys_.begin(), alphaKeys_.end(), byTime)) {
        // The temporary's constructor sorts its copies through SetKeys, leaving the stored keys as
        // they are.
        return Gradient(colorKeys_, alphaKeys_, mode).Evaluate(t);
    }
    t = Mathf::Clamp01(t);
    Color c = Sample(
        colorKeys_, t, mode, Colors::White, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Colors::LerpUnclamped(a, b, f); });
    float alpha = Sample(
        alphaKeys_, t, mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    // The alpha track replaces whatever alpha the colour keys carry.
    c.a = alpha;
    return c;
}

}  // namespace engine
