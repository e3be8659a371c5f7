#pragma once
// Scalar helpers with the engine's conventions (degrees, NaN-tolerant clamps, half-to-even rounding).

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// Smallest positive float (a denormal), as game code compares against it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// The frame delta the SmoothDamp overloads without a delta use (Time::DeltaTime()).
float DefaultDeltaTime();

inline float Abs(float v) {
    return std::fabs(v);
}
inline int Abs(int v) {
    return v < 0 ? -v : v;
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
inline int Max(int a, int b) {
    return a > b ? a : b;
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
inline float Exp(float v) {
    return std::exp(v);
}
inline float Log(float v) {
    return std::log(v);
}
inline float Log(float v, float base) {
    return std::log(v) / std::log(base);
}
inline float Log10(float v) {
    return std::log10(v);
}
inline float Sin(float v) {
    return std::sin(v);
}
inline float Cos(float v) {
    return std::cos(v);
}
inline float Tan(float v) {
    return std::tan(v);
}
inline float Asin(float v) {
    return std::asin(v);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Atan(float v) {
    return std::atan(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}

// Comparisons are written so that a NaN value passes through unchanged.
inline float Clamp(float value, float min, float max) {
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
    return value;
}
inline int Clamp(int value, int min, int max) {
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
    return value;
}
inline float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}

// Mixed arguments (Clamp(x, 0, 1) with a float x, Max(n, 0.5f)...): float when any is floating, else int.
template <class T>
concept Number = std::is_arithmetic_v<T>;
template <Number A, Number B>
inline auto Min(A a, B b) {
    if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>)
        return Min(static_cast<float>(a), static_cast<float>(b));
    else
        return Min(static_cast<int>(a), static_cast<int>(b));
}
template <Number A, Number B>
inline auto Max(A a, B b) {
    if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>)
        return Max(static_cast<float>(a), static_cast<float>(b));
    else
        return Max(static_cast<int>(a), static_cast<int>(b));
}
template <Number V, Number L, Number H>
inline auto Clamp(V v, L lo, H hi) {
    if constexpr (std::is_floating_point_v<V> || std::is_floating_point_v<L> || std::is_floating_point_v<H>)
        return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
    else
        return Clamp(static_cast<int>(v), static_cast<int>(lo), static_cast<int>(hi));
}
inline float Min(std::initializer_list<float> values) {
    float r = Infinity;
    for (float v : values)
        r = v < r ? v : r;
    return values.size() ? r : 0.f;
}
inline float Max(std::initializer_list<float> values) {
    float r = NegativeInfinity;
    for (float v : values)
        r = v > r ? v : r;
    return values.size() ? r : 0.f;
}

// 1 for zero and positive values, -1 for negative ones (and NaN).
inline float Sign(float f) {
    return f >= 0.f ? 1.f : -1.f;
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
}

// Wraps t into 0..length.
// A zero length gives 0 rather than NaN.
inline float Repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

// Critically damped spring towards target. A zero or negative delta leaves everything unchanged.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed = Infinity) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, DefaultDeltaTime());
}
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);
inline float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed = Infinity) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, DefaultDeltaTime());
}

inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline float Round(float f) {
    float r = std::round(f);
    if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.f * std::round(f * 0.5f);
    return r;
}
// Whole float to int; NaN and out-of-range values give INT_MIN, as the hardware conversion does.
inline int ToIntChecked(float whole) {
    if (!(whole >= -2147483648.f && whole < 2147483648.f)) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
inline int RoundToInt(float f) {
    return ToIntChecked(Round(f));
}
inline int FloorToInt(float f) {
    return ToIntChecked(std::floor(f));
}
inline int CeilToInt(float f) {
    return ToIntChecked(std::ceil(f));
}

inline bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}
inline int NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    unsigned u = static_cast<unsigned>(v - 1);
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return static_cast<int>(u + 1);
}
inline int ClosestPowerOfTwo(int v) {
    int next = NextPowerOfTwo(v);
    int prev = next >> 1;
    return (prev > 0 && v - prev < next - v) ? prev : next;
}

// sRGB transfer functions on one channel.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

// Smooth 2D gradient noise, roughly in 0..1, 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
