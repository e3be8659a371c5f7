#pragma once
// Seedable xorshift128 generator and the one shared instance behind Random::.
// Int ranges exclude the maximum; float ranges include both ends.

#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

class RandomGenerator {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }
    void InitState(uint32_t seed);
    State GetState() const { return state_; }
    // An all-zero state would stick at zero, so it is re-seeded instead.
    void SetState(const State& s);

    uint32_t NextUInt();
    // 0..1, both ends included.
    float Value();
    // min..max-1; min when max <= min.
    int Range(int min, int max);
    // min..max, both ends included.
    float Range(float min, float max);
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();
    Quat Rotation();
    // Hue, saturation and value ranges in 0..1.
    Color ColorHSV(float hMin = 0.f, float hMax = 1.f, float sMin = 0.f, float sMax = 1.f, float vMin = 0.f,
                   float vMax = 1.f);

private:
    State state_;
};

namespace Random {

// The shared generator; pass it where code wants an injectable one.
RandomGenerator& Shared();

inline void InitState(uint32_t seed) {
    Shared().InitState(seed);
}
inline RandomGenerator::State GetState() {
    return Shared().GetState();
}
inline void SetState(const RandomGenerator::State& s) {
    Shared().SetState(s);
}
inline float Value() {
    return Shared().Value();
}
inline int Range(int min, int max) {
    return Shared().Range(min, max);
}
inline float Range(float min, float max) {
    return Shared().Range(min, max);
}
inline Vec3 InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
inline Vec3 OnUnitSphere() {
    return Shared().OnUnitSphere();
}
inline Vec2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}
inline Quat Rotation() {
    return Shared().Rotation();
}
inline Color ColorHSV(float hMin = 0.f, float hMax = 1.f, float sMin = 0.f, float sMax = 1.f,
                      float vMin = 0.f, float vMax = 1.f) {
    return Shared().ColorHSV(hMin, hMax, sMin, sMax, vMin, vMax);
}

}  // namespace Random

}  // namespace engine
