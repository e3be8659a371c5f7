/*
 * Computes repeatable gradient noise in two and three dimensions. Each sample finds its lattice
 * cell, hashes the cell's corners through a fixed permutation, takes the dot product of a hashed
 * gradient with the offset from each corner, and blends the results with smoothed weights.
 * PerlinNoise then shifts the signed 2D value into 0..1. No state changes between calls, so equal
 * inputs give equal results.
 */
#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Fixed permutation so noise is the same on every run and every device.
constexpr std::array<uint8_t, 256> kPerm = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index, so sums such as P(xi) + yi + 1, which can reach 511, stay inside the
// 256-entry table.
inline int P(int i) {
    return kPerm[static_cast<size_t>(i & 255)];
}
// Quintic 6t^5 - 15t^4 + 10t^3. Its first and second derivatives are zero at 0 and 1, so
// neighbouring cells join without visible creases.
inline float Fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The low four hash bits pick a direction towards a cube edge, and the dot product needs only
// additions. Hash 0 gives x + y and hash 5 gives -x + z.
inline float Grad(int hash, float x, float y, float z) {
    int h = hash & 15;
    float u = h < 8 ? x : y;
    float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

inline float Grad2(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Noise::Perlin2(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // Masking makes the pattern repeat every 256 units and also handles negative cells: x = -0.25
    // has floor -1, cell 255 and offset 0.75.
    int xi = static_cast<int>(static_cast<int64_t>(fx) & 255),
        yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    x -= fx;
    y -= fy;
    float u = Fade(x), v = Fade(y);
    // The first letter is the x corner and the second the y corner, with a for the near side and b
    // for the far side.
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float r = Lerp(Lerp(Grad2(aa, x, y), Grad2(ba, x - 1, y), u),
                   Lerp(Grad2(ab, x, y - 1), Grad2(bb, x - 1, y - 1), u), v);
    return r * 0.7071f;  // the 2D gradients reach about +-sqrt(2)
}

float Noise::Perlin3(float x, float y, float z) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int X = static_cast<int>(static_cast<int64_t>(fx) & 255),
        Y = static_cast<int>(static_cast<int64_t>(fy) & 255),
        Z = static_cast<int>(static_cast<int64_t>(fz) & 255);
    x -= fx;
    y -= fy;
    z -= fz;
    float u = Fade(x), v = Fade(y), w = Fade(z);
    // Z is added last, so AA + 1 and its siblings address the same x, y corners one step further
    // in z.
    int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z, B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
    return Lerp(Lerp(Lerp(Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z), u),
                     Lerp(Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z), u), v),
                Lerp(Lerp(Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1), u),
                     Lerp(Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1), u), v),
                w);
}

float Mathf::PerlinNoise(float x, float y) {
    // NaN and infinity have no lattice cell, and converting them to an integer is undefined, so
    // they get the midpoint.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    return Clamp01(Noise::Perlin2(x, y) * 0.5f + 0.5f);
}

}  // namespace engine
