/*
 * Holds keyframes in time order and reads values between them by cubic Hermite interpolation. The
 * constructor and SetKeys sort the list; AddKey and MoveKey place a key by binary search, so they
 * rely on that order. Evaluate folds the time into the key range by wrap mode, finds the enclosing
 * segment, then blends its two values and facing tangents.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

// The sort is stable, so keys sharing a time keep their given order. Evaluate at that time reads
// the last of them, which makes a jump.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float slope = (v1 - v0) / (t1 - t0);
    // With both facing tangents equal to the slope, the Hermite blend is a straight line: (0, 1)
    // to (2, 5) has slope 2 and reads 3 at time 1.
    return AnimationCurve({Keyframe(t0, v0, 0.f, slope), Keyframe(t1, v1, slope, 0.f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    // Zero tangents make the curve leave and arrive flat.
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // Keys written straight from data may be out of order.
    if (!std::is_sorted(keys_.begin(), keys_.end(),
                        [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; })) {
        // Evaluate is const, so it sorts a copy, wrap modes included, and pays for that on each
        // call while the stored keys stay out of order.
        AnimationCurve sorted(*this);
        sorted.Sort();
        return sorted.Evaluate(time);
    }
    if (keys_.size() == 1) return keys_[0].value;
    if (std::isnan(time)) return keys_[0].value;
    const float first = keys_.front().time, last = keys_.back().time;
    const float span = last - first;
    auto wrap = [&](WrapMode mode) {
        if (span <= 0.f) return std::clamp(time, first, last);
        // With keys at 0 and 2, time 2.5 loops to 0.5, while PingPong turns it back to 1.5.
        switch (mode) {
            case WrapMode::Loop:
                return first + Mathf::Repeat(time - first, span);
            case WrapMode::PingPong:
                return first + Mathf::PingPong(time - first, span);
            default:
                return std::clamp(time, first, last);
        }
    };
    if (time < first) time = wrap(preWrapMode);
    if (time > last) time = wrap(postWrapMode);

    // First key with time > t; the segment is [hi-1, hi].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.end()) return keys_.back().value;
    if (it == keys_.begin()) return keys_.front().value;
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    // An infinite tangent on either side of the segment makes a step. In the blend below it would
    // meet a zero weight at t = 0 and give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    // Tangents are slopes per unit of time; scaling by dt matches them to t, which runs 0..1
    // across the segment.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    float h00 = 2.f * t3 - 3.f * t2 + 1.f;
    float h10 = t3 - 2.f * t2 + t;
    float h01 = -2.f * t3 + 3.f * t2;
    float h11 = t3 - t2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    for (const Keyframe& k : keys_) {
        if (k.time == key.time) return -1;
    }
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

// Unlike AddKey, this accepts an occupied time and lands after the key there. With keys at 0, 1
// and 2, moving index 0 to 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    keys_.erase(keys_.begin() + index);
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length()) return;
    Keyframe& k = keys_[static_cast<size_t>(index)];
    float slope = 0.f;
    if (index > 0 && index + 1 < Length()) {
        const Keyframe& a = keys_[static_cast<size_t>(index - 1)];
        const Keyframe& b = keys_[static_cast<size_t>(index + 1)];
        float sa = (k.time - a.time) > 0.f ? (k.value - a.value) / (k.time - a.time) : 0.f;
        float sb = (b.time - k.time) > 0.f ? (b.value - k.value) / (b.time - k.time) : 0.f;
        // Inner keys average the two side slopes, while end keys stay flat. Slopes 2 and 0 give 1,
        // and a weight of 0.5 halves that.
        slope = (sa + sb) * 0.5f;
    }
    slope *= (1.f - Mathf::Clamp01(weight));
    k.inTangent = k.outTangent = slope;
}

}  // namespace engine
