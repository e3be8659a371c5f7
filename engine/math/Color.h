#pragma once
// Colour arithmetic and conversions.

#include "engine/math/Mathf.h"
#include "engine/math/Types.h"

namespace engine {

inline Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color operator*(const Color& a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
inline Color operator*(float s, const Color& a) {
    return a * s;
}
inline Color operator/(const Color& a, float s) {
    return {a.r / s, a.g / s, a.b / s, a.a / s};
}

namespace Colors {

inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Cyan{0, 1, 1, 1};
inline constexpr Color Magenta{1, 0, 1, 1};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};

inline Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
inline Color FromVec4(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
inline Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Channels are clamped to 0..1 and rounded to the nearest of 256 steps.
Color32 ToColor32(const Color& c);
inline Color FromColor32(const Color32& c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
Color32 Lerp32(const Color32& a, const Color32& b, float t);

// Hue, saturation and value all in 0..1; alpha is left at 1.
void RGBToHSV(const Color& c, float& h, float& s, float& v);
Color HSVToRGB(float h, float s, float v, bool hdr = true);

// sRGB <-> linear on r, g, b; alpha unchanged.
Color ToLinear(const Color& gamma);
Color ToGamma(const Color& linear);
inline float Grayscale(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
inline float MaxColorComponent(const Color& c) {
    return Mathf::Max(c.r, Mathf::Max(c.g, c.b));
}

// "#RRGGBB" or "#RRGGBBAA" (the hash optional). False, leaving out untouched, on anything else.
bool TryParseHtml(const char* text, Color& out);

}  // namespace Colors

}  // namespace engine
