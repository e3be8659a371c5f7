/*
 * Converts colours between float and byte channels, RGB and HSV, gamma and linear space, and
 * parses hex text. Float input is clamped before it becomes bytes, and the parser builds its
 * result through FromColor32.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstring>

namespace engine::Colors {
namespace {
// Halves round to even: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.f));
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color32 ToColor32(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color32 Lerp32(const Color32& a, const Color32& b, float t) {
    t = Mathf::Clamp01(t);
    // The cast drops the fraction instead of rounding: 0 to 255 at t = 0.5 gives 127.
    auto ch = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

void RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    float mn = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0.f ? d / mx : 0.f;
    // Greys have no hue, and the divisions below need d above zero.
    if (d <= 0.f) {
        h = 0.f;
        return;
    }
    // The largest channel picks the hue sector. Red with more blue than green would go negative,
    // so 6 is added: (1, 0, 0.5) gives 5.5, then about 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.f;
    else
        h = (c.r - c.g) / d + 4.f;
    h /= 6.f;
}

Color HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0.f) return {v, v, v, 1.f};
    h = Mathf::Repeat(h, 1.f) * 6.f;
    int i = static_cast<int>(std::floor(h));
    float f = h - static_cast<float>(i);
    float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    Color c;
    // Repeat can round a tiny negative hue up to a full turn, making i 6; the modulo brings it
    // back to the red sector.
    switch (i % 6) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

Color ToLinear(const Color& g) {
    return {Mathf::GammaToLinearSpace(g.r), Mathf::GammaToLinearSpace(g.g), Mathf::GammaToLinearSpace(g.b),
            g.a};
}

Color ToGamma(const Color& l) {
    return {Mathf::LinearToGammaSpace(l.r), Mathf::LinearToGammaSpace(l.g), Mathf::LinearToGammaSpace(l.b),
            l.a};
}

bool TryParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts opaque for the six-digit form. Digits collect here first, so a bad one leaves
    // out untouched. "#FF8000" gives 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromColor32({bytes[0], bytes[1], bytes[2], bytes[3]});
    return true;
}

}  // namespace engine::Colors
