// Gradient noise feeds generated shapes and wobble: it must be the same field on every device, continuous
// across its lattice cells and inside its range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

using namespace engine;

// The 3D form is the classic improved noise with its classic table: the published sample value holds, and
// a few fixed points pin both fields so a change to the hash or the gradients shows.
TEST(Noise, FixedPointsMatchTheReferenceField) {
    EXPECT_NEAR(Noise::Perlin3(3.14f, 42.f, 7.f), 0.136919958784f, 1e-6f);
    struct Case {
        float x, y, z, two, three;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, -0.35355f, -0.25f},
        {1.25f, 2.75f, -0.4f, 0.371849f, -0.128174f},
        {-3.3f, 7.1f, 2.2f, 0.179170f, -0.228686f},
        {10.6f, -4.2f, 0.9f, 0.269560f, 0.214894f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_NEAR(Noise::Perlin2(c.x, c.y), c.two, 1e-5f);
        EXPECT_NEAR(Noise::Perlin3(c.x, c.y, c.z), c.three, 1e-5f);
    }
}

TEST(Noise, ZeroOnLatticePointsAndRepeatsEvery256) {
    const float lattice[][3] = {{0, 0, 0}, {3, 4, 5}, {-7, 2, -1}, {255, 256, 257}, {-300, 41, 9}};
    for (const auto& p : lattice) {
        EXPECT_EQ(Noise::Perlin2(p[0], p[1]), 0.f) << p[0] << "," << p[1];
        EXPECT_EQ(Noise::Perlin3(p[0], p[1], p[2]), 0.f) << p[0] << "," << p[1] << "," << p[2];
    }
    for (float x : {0.3f, 5.7f, -2.2f}) {
        EXPECT_NEAR(Noise::Perlin2(x + 256.f, 1.6f), Noise::Perlin2(x, 1.6f), 1e-4f) << x;
        EXPECT_NEAR(Noise::Perlin3(x, 2.4f + 256.f, 0.8f), Noise::Perlin3(x, 2.4f, 0.8f), 1e-4f) << x;
        EXPECT_NEAR(Noise::Perlin3(x, 2.4f, 0.8f - 256.f), Noise::Perlin3(x, 2.4f, 0.8f), 1e-4f) << x;
    }
}

// Stepping over a cell border on any axis changes the value only a little: each corner's gradient is
// measured from its own corner.
TEST(Noise, ContinuousAcrossCellBorders) {
    const float e = 1e-3f;
    for (int k = -2; k <= 3; ++k) {
        for (float f : {0.17f, 0.5f, 0.83f}) {
            const float b = static_cast<float>(k);
            SCOPED_TRACE(testing::Message() << "border " << k << " at " << f);
            EXPECT_LT(std::fabs(Noise::Perlin2(b - e, f) - Noise::Perlin2(b + e, f)), 0.02f);
            EXPECT_LT(std::fabs(Noise::Perlin2(f, b - e) - Noise::Perlin2(f, b + e)), 0.02f);
            EXPECT_LT(std::fabs(Noise::Perlin3(b - e, f, f + 1) - Noise::Perlin3(b + e, f, f + 1)), 0.02f);
            EXPECT_LT(std::fabs(Noise::Perlin3(f, b - e, f) - Noise::Perlin3(f, b + e, f)), 0.02f);
            EXPECT_LT(std::fabs(Noise::Perlin3(f + 2, f, b - e) - Noise::Perlin3(f + 2, f, b + e)), 0.02f);
        }
    }
}

TEST(Noise, StaysWithinPlusMinusOneAndUsesTheRange) {
    float lo2 = 0, hi2 = 0, lo3 = 0, hi3 = 0;
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 120; ++j) {
            const float x = i * 0.093f - 4.f, y = j * 0.071f + 2.f;
            const float n2 = Noise::Perlin2(x, y), n3 = Noise::Perlin3(x, y, x * 0.5f - y);
            lo2 = std::fmin(lo2, n2);
            hi2 = std::fmax(hi2, n2);
            lo3 = std::fmin(lo3, n3);
            hi3 = std::fmax(hi3, n3);
        }
    }
    EXPECT_GE(lo2, -1.f);
    EXPECT_LE(hi2, 1.f);
    EXPECT_GE(lo3, -1.f);
    EXPECT_LE(hi3, 1.f);
    EXPECT_LT(lo2, -0.4f);
    EXPECT_GT(hi2, 0.4f);
    EXPECT_LT(lo3, -0.4f);
    EXPECT_GT(hi3, 0.4f);
}

TEST(Noise, NonFiniteInputOnEitherAxisGivesTheMiddle) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Mathf::PerlinNoise(nan, 1.3f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.3f, inf), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(-inf, nan), 0.5f);
    EXPECT_NEAR(Mathf::PerlinNoise(1.25f, 2.75f), 0.5f + 0.5f * 0.371849f, 1e-5f);
}
