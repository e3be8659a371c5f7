#pragma once
// Designer keyframe curves: cubic Hermite between keys with per-key in/out tangents.

#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

template <class C>
struct Reflect;  // the engine's field registry (engine/core/Reflection.h)

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key
    float outTangent = 0.f;  // slope leaving the key; an infinite one holds the value until the next key
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

// What the curve does before the first and after the last key (any other value clamps).
enum class WrapMode { Clamp = 0, Loop = 2, PingPong = 4 };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Empty curves read 0; one key reads its value everywhere.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }
    // Out-of-range indices read a zero key instead of stray memory.
    const Keyframe& operator[](int i) const {
        static const Keyframe kNone{};
        return (i >= 0 && i < Length()) ? keys_[static_cast<size_t>(i)] : kNone;
    }
    // Inserts keeping time order; returns the index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key i and re-sorts; returns its new index (-1 for a bad index).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Sets key i's tangents from its neighbours (weight 0 = Catmull-Rom-like average slope).
    void SmoothTangents(int index, float weight = 0.f);

    float FirstKeyTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float LastKeyTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    template <class>
    friend struct ::engine::Reflect;
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
