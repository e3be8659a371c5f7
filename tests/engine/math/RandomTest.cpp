// Spreads of the generator's shapes: staying in range is not enough, scatter and spawn points must cover
// their whole range evenly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

using namespace engine;

namespace {

constexpr int kDraws = 4000;

struct Moments {
    Vec3 mean{0.f}, square{0.f};
    void Add(const Vec3& v) {
        mean += v / static_cast<float>(kDraws);
        square += v * v / static_cast<float>(kDraws);
    }
};

}  // namespace

TEST(RandomSpread, FloatRangesCoverTheirSpanEvenly) {
    RandomGenerator g(7);
    struct Case {
        float min, max;
    };
    for (Case c : {Case{2.f, 5.f}, Case{-1.f, 1.f}, Case{10.f, 4.f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float sum = 0.f;
        int low = 0;
        for (int i = 0; i < kDraws; ++i) {
            const float r = g.Range(c.min, c.max);
            sum += r;
            if ((r - c.min) / (c.max - c.min) < 0.25f) ++low;
        }
        EXPECT_NEAR(sum / kDraws, (c.min + c.max) * 0.5f, 0.05f * std::abs(c.max - c.min));
        EXPECT_NEAR(low / static_cast<float>(kDraws), 0.25f, 0.03f);
    }
}

// Uniform directions have no mean and a third of their length squared on each axis.
TEST(RandomSpread, DirectionsAndRotationsAreUniform) {
    RandomGenerator g(11);
    Moments sphere, rotated;
    float quatSquares[4] = {0, 0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        sphere.Add(g.OnUnitSphere());
        const Quat q = g.Rotation();
        rotated.Add(q * Vector3::Forward());
        for (int k = 0; k < 4; ++k)
            quatSquares[k] += q[k] * q[k] / kDraws;
    }
    // A uniform rotation spreads evenly over all four quaternion components too.
    for (float sq : quatSquares)
        EXPECT_NEAR(sq, 0.25f, 0.02f);
    for (const Moments* m : {&sphere, &rotated}) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m->mean[axis], 0.f, 0.05f) << axis;
            EXPECT_NEAR(m->square[axis], 1.f / 3.f, 0.03f) << axis;
        }
    }
}

// Inside a disc a quarter of the points fall within half the radius; inside a ball an eighth.
TEST(RandomSpread, PointsFillTheDiscAndTheBall) {
    RandomGenerator g(5);
    Moments disc;
    int discInner = 0, ballInner = 0;
    Vec3 ballMean(0.f);
    for (int i = 0; i < kDraws; ++i) {
        const Vec2 p = g.InsideUnitCircle();
        disc.Add(Vec3(p, 0.f));
        if (Vector2::Magnitude(p) < 0.5f) ++discInner;
        const Vec3 q = g.InsideUnitSphere();
        ballMean += q / static_cast<float>(kDraws);
        if (Vector3::Magnitude(q) < 0.5f) ++ballInner;
    }
    EXPECT_NEAR(disc.mean.x, 0.f, 0.04f);
    EXPECT_NEAR(disc.mean.y, 0.f, 0.04f);
    EXPECT_NEAR(disc.square.x, 0.25f, 0.02f);
    EXPECT_NEAR(disc.square.y, 0.25f, 0.02f);
    EXPECT_NEAR(discInner / static_cast<float>(kDraws), 0.25f, 0.03f);
    EXPECT_NEAR(ballInner / static_cast<float>(kDraws), 0.125f, 0.02f);
    EXPECT_LT(Vector3::Magnitude(ballMean), 0.05f);
}

TEST(RandomSpread, HsvColoursSpanTheirRangesAndMayBeBrighterThanWhite) {
    RandomGenerator g(3);
    float brightest = 0.f;
    for (int i = 0; i < 200; ++i) {
        const Color c = g.ColorHSV(0.f, 1.f, 0.5f, 1.f, 2.f, 2.f);
        brightest = std::max({brightest, c.r, c.g, c.b});
        EXPECT_EQ(c.a, 1.f);
    }
    EXPECT_FLOAT_EQ(brightest, 2.f);
}

// Setting the state decides what follows, whatever the generator had before; the all-zero state too.
TEST(RandomSpread, SettingAStateReplacesTheOldOne) {
    for (const RandomGenerator::State& s : {RandomGenerator::State{}, RandomGenerator(77).GetState()}) {
        RandomGenerator a(5), b(900);
        a.NextUInt();
        a.SetState(s);
        b.SetState(s);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(a.NextUInt(), b.NextUInt()) << i;
    }
}
