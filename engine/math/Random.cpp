/*
 * Produces a repeatable pseudo-random stream and shapes it into numbers, points, rotations and
 * colours. Everything draws from NextUInt, mostly through Value and the float Range, and each draw
 * advances the state. The same seed therefore gives the same results only if the calls also keep
 * their order.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

void RandomGenerator::InitState(uint32_t seed) {
    state_.s0 = seed;
    // The added 1 keeps the state from being all zero: for seed 0, s1 is already 1.
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

void RandomGenerator::SetState(const State& s) {
    if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) {
        InitState(0);
        return;
    }
    state_ = s;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomGenerator::Value() {
    // The low 23 bits reach at most 8388607, so the division can give exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.f;
}

int RandomGenerator::Range(int min, int max) {
    // An empty range returns without a draw, leaving the stream where it was.
    if (max <= min) return min;
    // The subtraction is done in 64 bits because max - min can exceed the int range.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float min, float max) {
    float t = Value();
    float r = min + (max - min) * t;
    // Rounding must not step outside the range.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vec3 RandomGenerator::InsideUnitSphere() {
    // Rejection sampling: about 52% of the cube's points fall inside the sphere, so the number of
    // draws varies. The cap guarantees an end, with the centre as fallback.
    for (int i = 0; i < 64; ++i) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (Vector3::SqrMagnitude(p) <= 1.f) return p;
    }
    return Vec3(0.f);
}

Vec3 RandomGenerator::OnUnitSphere() {
    // Uniform on the sphere: z uniform in -1..1 and a uniform longitude.
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.f, 1.f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
}

Vec2 RandomGenerator::InsideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // Area grows with the squared radius; without the root, points would crowd the centre.
    float r = std::sqrt(Value());
    return Vec2(r * std::cos(a), r * std::sin(a));
}

Quat RandomGenerator::Rotation() {
    // Uniform rotation from three uniforms (Shoemake).
    float u1 = Value(), u2 = Range(0.f, 2.f * Mathf::PI), u3 = Range(0.f, 2.f * Mathf::PI);
    // a and b have squares that sum to 1, so the quaternion already has unit length apart from
    // rounding.
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize(
        Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

Color RandomGenerator::ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
    float h = Range(hMin, hMax), s = Range(sMin, sMax), v = Range(vMin, vMax);
    return Colors::HSVToRGB(h, s, v, true);
}

RandomGenerator& Random::Shared() {
    // Created on first use with seed 0, so runs repeat until InitState is given another seed.
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace engine
