/*
 * Checks scalar helpers, 2D and 3D vector helpers and the 0..1 noise function against tables,
 * closed formulas and limits. Table tests loop over small structs and name the failing row through
 * SCOPED_TRACE or a streamed value. The damping tests call the function frame after frame, feeding
 * back both the position and the velocity that the call updates by reference, so a fresh motion
 * needs its own velocity variable set to zero. Edge cases such as NaN, zero lengths, equal ends
 * and a zero time step have fixed results here that callers can build on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

using namespace engine;

TEST(Mathf, ClampLetsNaNThrough) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a clamp that replaces its input only when a bound is
    // crossed hands NaN back. Swapping the order of the comparisons could turn it into a bound
    // instead.
    EXPECT_TRUE(std::isnan(Mathf::Clamp(nan, 0.f, 1.f)));
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(nan)));
    EXPECT_EQ(Mathf::Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    // Mixed argument types, as ported code writes them.
    float x = 1.5f;
    // The arguments must meet in a common floating type. Converting to int would cut 1.5 to 1 and
    // make Max(x, 2) and Min(3, 2.5) depend on argument order or lose the fraction.
    EXPECT_EQ(Mathf::Clamp(x, 0, 1), 1.f);
    EXPECT_EQ(Mathf::Max(x, 2), 2.f);
    EXPECT_EQ(Mathf::Min(3, 2.5), 2.5f);
    EXPECT_EQ(Mathf::Clamp(7.0, 0.0, 5.0), 5.f);
    EXPECT_EQ(Mathf::Max({1.f, 4.f, 2.f}), 4.f);
    EXPECT_EQ(Mathf::Min({1.f, 4.f, -2.f}), -2.f);
}

TEST(Mathf, RepeatPingPongDeltaAngleTables) {
    struct Case {
        float a, b, repeat, pingpong;
    };
    // Repeat always lands in 0..b, so -1 over 3 gives 2 where fmod would give -1. PingPong has a
    // period of 2b: -1 wraps to 5 over 6, and 3 - |5 - 3| = 1.
    const Case cases[] = {{0, 3, 0, 0}, {1, 3, 1, 1},  {3, 3, 0, 3},          {4, 3, 1, 2},
                          {6, 3, 0, 0}, {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {-4, 3, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.pingpong, 1e-5f);
    }
    struct Angle {
        float from, to, delta;
    };
    // The result is the short way round, with a half turn reported as +180. From 350 to 10 the raw
    // difference -340 becomes 20, and from 0 to -190 it becomes 170.
    const Angle angles[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                            {0, 180, 180}, {720, 0, 0},   {-30, 30, 60}, {0, -190, 170}};
    for (const Angle& c : angles) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f);
    }
    // A zero length would make the remainder NaN, so both functions return 0.
    EXPECT_EQ(Mathf::Repeat(5.f, 0.f), 0.f);
    EXPECT_EQ(Mathf::PingPong(5.f, 0.f), 0.f);
    // The angle forms add the short difference to the start and do not wrap the sum, which is why
    // the answer is 360 and not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.f, 1e-4f);
}

TEST(Mathf, RoundingHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // A half goes to the even neighbour: 0.5 and 2.5 go down while 1.5 and 3.5 go up. Rounding
    // halves away from zero would fail on 0.5 and 2.5.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                          {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out);
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out));
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Casting NaN or an out-of-range float to int is undefined in C++, so the conversion has to
    // catch both and return the smallest int.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, SmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-2.f), -1.f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // Equal ends would divide by zero, and the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.f);
    // The step is cut short at the target: 9 + 3 would overshoot 10.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.f);
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.5f), 0.5f, 1e-6f);
    // 1e-7 is below the float spacing just above 1, so the sum rounds to the very next float.
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.f, 1e-4f);
    EXPECT_GT(Mathf::Epsilon, 0.f);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(0.5f)), 0.5f, 1e-5f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float v = 0.f, x = 0.f;
    // 300 frames of 1/60 s are 5 seconds, more than 16 smooth times, so what remains of the
    // distance is far below the tolerance.
    for (int i = 0; i < 300; ++i) {
        x = Mathf::SmoothDamp(x, 10.f, v, 0.3f, Mathf::Infinity, 1.f / 60.f);
        EXPECT_LE(x, 10.f);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);
    // Max speed limits the approach.
    float v2 = 0.f;
    float y = Mathf::SmoothDamp(0.f, 100.f, v2, 0.1f, 1.f, 0.1f);
    // At speed 1 for 0.1 s the value may move about 0.1, although the target is 100 away.
    EXPECT_LE(y, 0.11f);
    // A paused frame changes nothing and leaves the velocity finite.
    float v3 = 0.f;
    // Deriving the velocity by dividing a distance of 0 by a time step of 0 would give NaN, and
    // the caller's velocity would carry it into later frames.
    EXPECT_EQ(Mathf::SmoothDamp(5.f, 5.f, v3, 0.2f, Mathf::Infinity, 0.f), 5.f);
    EXPECT_FALSE(std::isnan(v3));
    // The angle form goes the short way round.
    float va = 0.f, a = 350.f;
    for (int i = 0; i < 300; ++i)
        a = Mathf::SmoothDampAngle(a, 10.f, va, 0.2f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10.f), 0.f, 1e-2f);
    // The angle climbs from 350 to about 370 without wrapping. A value near 10 would mean it had
    // gone the long way down.
    EXPECT_GT(a, 300.f);
}

// One step of SmoothDamp from rest follows a critically damped spring: x(t) = 1 - (1 + wt) e^-wt toward 1,
// with w = 2 / smoothTime, and the velocity w^2 t e^-wt.
TEST(Mathf, SmoothDampStepFollowsACriticallyDampedSpring) {
    for (float dt : {0.25f, 0.1f, 0.02f}) {
        float velocity = 0.f;
        const float smoothTime = 1.f, w = 2.f / smoothTime;
        const float x = Mathf::SmoothDamp(0.f, 1.f, velocity, smoothTime, Mathf::Infinity, dt);
        const float decay = std::exp(-w * dt);
        // For dt = 0.25, w * dt is 0.5 and decay about 0.6065, so x is about 0.0902 and the
        // velocity about 0.6065. The tolerances leave room for a fast approximation of the
        // exponential.
        EXPECT_NEAR(x, 1.f - (1.f + w * dt) * decay, 1e-3f) << dt;
        EXPECT_NEAR(velocity, w * w * dt * decay, 2e-3f) << dt;
    }
}

// The standard sRGB curves, both the straight segment near black and the power segment.
TEST(Mathf, GammaConversionsFollowTheSrgbCurves) {
    auto toLinear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto toGamma = [](double v) {
        return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    };
    // The samples lie on both sides of the switch at 0.04045. The second loop does the same around
    // 0.0031308, which is 0.04045 / 12.92.
    for (float v : {0.f, 0.01f, 0.03f, 0.06f, 0.2f, 0.5f, 1.f}) {
        EXPECT_NEAR(Mathf::GammaToLinearSpace(v), toLinear(v), 1e-6) << v;
        EXPECT_NEAR(Mathf::GammaToLinearSpace(Mathf::LinearToGammaSpace(v)), v, 1e-5f) << v;
    }
    for (float v : {0.f, 0.001f, 0.003f, 0.005f, 0.2f, 1.f})
        EXPECT_NEAR(Mathf::LinearToGammaSpace(v), toGamma(v), 1e-6) << v;
}

TEST(Vector3, SmoothDampConverges) {
    Vec3 v(0), x(0), target(3, -4, 5);
    for (int i = 0; i < 300; ++i)
        x = Vector3::SmoothDamp(x, target, v, 0.25f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_LT(Vector3::Distance(x, target), 1e-3f);
}

TEST(Vector3, Helpers) {
    EXPECT_EQ(Vector3::Normalize(Vector3::Zero()), Vector3::Zero());
    EXPECT_NEAR(Vector3::Magnitude(Vector3::Normalize(Vec3(3, 4, 0))), 1.f, 1e-6f);
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.f);
    // The vector projected onto need not have unit length: dot 6 over squared length 4, times 2,
    // is 3.
    EXPECT_EQ(Vector3::Project(Vec3(2, 3, 4), Vec3(0, 2, 0)), Vec3(0, 3, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(Vec3(2, 3, 4), Vector3::Up()), Vec3(2, 0, 4));
    EXPECT_EQ(Vector3::Reflect(Vec3(1, -1, 0), Vector3::Up()), Vec3(1, 1, 0));
    EXPECT_NEAR(Vector3::Magnitude(Vector3::ClampMagnitude(Vec3(10, 0, 0), 2)), 2.f, 1e-6f);
    EXPECT_EQ(Vector3::MoveTowards(Vec3(0), Vec3(10, 0, 0), 4), Vec3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vec3(0), Vec3(1, 0, 0), 4), Vec3(1, 0, 0));
    EXPECT_EQ(Vector3::Lerp(Vec3(0), Vec3(10), 1.5f), Vec3(10));
    EXPECT_EQ(Vector3::LerpUnclamped(Vec3(0), Vec3(10), 1.5f), Vec3(15));
    Vec3 s = Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f);
    EXPECT_NEAR(Vector3::Angle(s, Vector3::Forward()), 45.f, 1e-3f);
    // The step is in radians here, unlike the degrees that Angle returns.
    Vec3 r = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), 30.f * Mathf::Deg2Rad, 0.f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::Forward()), 30.f, 1e-3f);
}

TEST(Vector2, Helpers) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.f, 1e-4f);
    EXPECT_EQ(Vector2::Normalize(Vector2::Zero()), Vector2::Zero());
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    Vec2 v(0), x(0);
    for (int i = 0; i < 300; ++i)
        x = Vector2::SmoothDamp(x, Vec2(1, 2), v, 0.2f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_LT(Vector2::Distance(x, Vec2(1, 2)), 1e-3f);
}

TEST(Mathf, PerlinNoiseStaysInRangeAndIsSmooth) {
    // The extremes start at the opposite ends of the range so that the samples can pull them
    // apart.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            float x = i * 0.137f - 13.f, y = j * 0.173f + 7.f;
            float n = Mathf::PerlinNoise(x, y);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
            // Moving 0.001 may change the value by less than 0.01, a slope limit of 10 that a jump
            // at a cell border would break.
            EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - n), 0.01f);
        }
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
    // Whole-number coordinates are lattice points, where the noise sits at the middle of its
    // range.
    EXPECT_EQ(Mathf::PerlinNoise(3.f, 4.f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.25f, 2.5f), Mathf::PerlinNoise(1.25f, 2.5f));
}

// Blends away from zero: a start other than 0 must carry through.
TEST(Mathf, BlendsFromANonZeroStart) {
    struct Case {
        float from, to, t, lerp, smooth;
    };
    // The smooth column uses 3t^2 - 2t^3: at 0.25 that is 0.15625, and 2 + 2 * 0.15625 = 2.3125. A
    // t of -1 is clamped to the start.
    const Case cases[] = {
        {2, 4, 0.f, 2, 2},   {2, 4, 1.f, 4, 4},         {2, 4, 0.25f, 2.5f, 2.3125f},
        {-3, 5, 0.5f, 1, 1}, {10, 6, 0.75f, 7, 6.625f}, {2, 4, -1.f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " at " << c.t);
        EXPECT_NEAR(Mathf::Lerp(c.from, c.to, c.t), c.lerp, 1e-5f);
        EXPECT_NEAR(Mathf::SmoothStep(c.from, c.to, c.t), c.smooth, 1e-5f);
        // Lerp clamps t, so a t outside 0..1 cannot be recovered from the blended value.
        if (c.t >= 0.f && c.t <= 1.f) {
            EXPECT_NEAR(Mathf::InverseLerp(c.from, c.to, c.lerp), c.t, 1e-5f);
        }
    }
}

TEST(Mathf, IntegerClampAndPowersOfTwo) {
    struct Clamp {
        int v, lo, hi, out;
    };
    for (Clamp c :
         {Clamp{2, 0, 5, 2}, Clamp{0, 0, 5, 0}, Clamp{5, 0, 5, 5}, Clamp{9, 0, 5, 5}, Clamp{-1, 0, 5, 0}})
        EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.out) << c.v;
    EXPECT_EQ(Mathf::Clamp(0.25f, 0.f, 1.f), 0.25f);

    struct Power {
        int v;
        bool is;
        int next, closest;
    };
    // Values below 1 give 1. A tie goes to the larger power: 6 lies 2 from both 4 and 8 and gives
    // 8, while 5 is nearer to 4.
    const Power powers[] = {
        {-4, false, 1, 1}, {0, false, 1, 1},    {1, true, 1, 1},           {2, true, 2, 2},
        {3, false, 4, 4},  {4, true, 4, 4},     {5, false, 8, 4},          {6, false, 8, 8},
        {7, false, 8, 8},  {12, false, 16, 16}, {1000, false, 1024, 1024}, {1 << 20, true, 1 << 20, 1 << 20}};
    for (const Power& p : powers) {
        SCOPED_TRACE(p.v);
        EXPECT_EQ(Mathf::IsPowerOfTwo(p.v), p.is);
        EXPECT_EQ(Mathf::NextPowerOfTwo(p.v), p.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(p.v), p.closest);
    }
}
