// Vector helpers the tweens, springs and camera moves lean on: capped smoothing, slerp of lengths and of
// opposite directions, turning with a length change.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

using namespace engine;

TEST(Vector3Smoothing, AMaximumSpeedCapsTheMoveAndTheTargetIsNeverPassed) {
    Vec3 v(0), x(0);
    const Vec3 target(100, 0, 0);
    // Sixty steps make one second. The velocity is carried in v from call to call, so it must not
    // be reset inside the loop.
    for (int i = 0; i < 60; ++i)
        x = Vector3::SmoothDamp(x, target, v, 0.25f, 2.f, 1.f / 60.f);
    // Speeding up from rest costs part of the 2 units, so the lower bound is looser than the upper
    // one.
    EXPECT_GT(x.x, 1.5f);
    EXPECT_LT(x.x, 2.1f) << "one second at two units a second";

    // Arriving fast: the output stops on the target instead of swinging past it.
    Vec3 fast(0, 0, 50), at(0, 0, 0.99f);
    const Vec3 home(0, 0, 1);
    // At speed 50 one frame would cover about 1.67 units, but the target is only 0.01 away. The
    // velocity must be zeroed with the stop, or the next call would carry the value past the
    // target.
    at = Vector3::SmoothDamp(at, home, fast, 0.3f, Mathf::Infinity, 1.f / 30.f);
    EXPECT_EQ(at, home);
    EXPECT_EQ(fast, Vec3(0));
    // No time passing moves nothing.
    Vec3 still(1, 1, 1);
    EXPECT_EQ(Vector3::SmoothDamp(Vec3(5), home, still, 0.3f, Mathf::Infinity, 0.f), Vec3(5));
}

TEST(Vector3Slerp, LengthsBlendAndOppositeDirectionsTurnThroughAPerpendicular) {
    // Length and direction blend separately: the length goes to (2 + 4) / 2 = 3 and the angle to
    // half of 90 degrees. A straight blend would be shorter, about 2.24.
    const Vec3 half = Vector3::Slerp(Vector3::Forward() * 2.f, Vector3::Right() * 4.f, 0.5f);
    EXPECT_NEAR(Vector3::Magnitude(half), 3.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Forward()), 45.f, 1e-3f);

    // Opposite directions share no single turning plane, so the test fixes only the length and the
    // right angle, not which perpendicular is taken.
    const Vec3 turn = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_NEAR(Vector3::Magnitude(turn), 1.f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(turn, Vector3::Forward()), 0.f, 1e-3f);
    const Vec3 end = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 1.f);
    EXPECT_NEAR(Vector3::Distance(end, Vector3::Back()), 0.f, 1e-3f);

    // Slerp clamps its fraction; the unclamped form goes on turning.
    EXPECT_NEAR(
        Vector3::Distance(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 2.f), Vector3::Right()), 0.f,
        1e-4f);
    // Twice the 90 degree turn from forward to right ends at back.
    const Vec3 past = Vector3::SlerpUnclamped(Vector3::Forward(), Vector3::Right(), 2.f);
    EXPECT_NEAR(Vector3::Distance(past, Vector3::Back()), 0.f, 1e-3f);
    // A zero vector blends straight.
    EXPECT_EQ(Vector3::Slerp(Vec3(0), Vec3(4, 0, 0), 0.25f), Vec3(1, 0, 0));
}

TEST(Vector3Turning, RotateTowardsTurnsByTheAngleAndStepsTheLength) {
    const Vec3 r =
        Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.f, 30.f * Mathf::Deg2Rad, 0.5f);
    // The angle limit is given in radians, while Angle answers in degrees. The length steps by at
    // most 0.5 from 1 towards 3, giving 1.5 whatever the turn.
    EXPECT_NEAR(Vector3::Angle(r, Vector3::Forward()), 30.f, 1e-3f);
    EXPECT_NEAR(Vector3::Magnitude(r), 1.5f, 1e-4f);
    // Enough angle reaches the target's direction; the length never passes the target's.
    const Vec3 all = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.f, 10.f, 10.f);
    // 10 radians exceed the quarter turn and a step of 10 exceeds the length gap of 2, so both
    // limits stop at the target.
    EXPECT_NEAR(Vector3::Distance(all, Vector3::Right() * 3.f), 0.f, 1e-4f);
    // Same direction: only the length moves. From zero: a straight move.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::Up(), Vector3::Up() * 5.f, 1.f, 1.f), Vec3(0, 2, 0));
    EXPECT_EQ(Vector3::RotateTowards(Vec3(0), Vec3(0, 0, 5), 1.f, 2.f), Vec3(0, 0, 2));
}

// One step from rest on a slanted line follows the same critically damped spring as the scalar form.
TEST(Vector3Smoothing, OneStepFollowsACriticallyDampedSpring) {
    // (1, -2, 2) has length 3, so the target lies exactly 1 away off every axis, and a dot product
    // with the direction gives the scalar position along the line.
    const Vec3 direction = Vector3::Normalize(Vec3(1, -2, 2));
    for (float dt : {0.25f, 0.1f}) {
        Vec3 velocity(0);
        const float w = 2.f;  // smooth time 1
        const Vec3 x = Vector3::SmoothDamp(Vec3(0), direction, velocity, 1.f, Mathf::Infinity, dt);
        // These are the exact spring formulas from rest, with w = 2 / smooth time. For dt = 0.25
        // the decay is exp(-0.5) = 0.607, so the position is 1 - 1.5 * 0.607 = 0.09 and the
        // velocity 4 * 0.25 * 0.607 = 0.607.
        const float decay = std::exp(-w * dt);
        EXPECT_NEAR(Vector3::Dot(x, direction), 1.f - (1.f + w * dt) * decay, 1e-3f) << dt;
        EXPECT_NEAR(Vector3::Dot(velocity, direction), w * w * dt * decay, 2e-3f) << dt;
        // The cross product measures sideways drift, which the two dot products above cannot see.
        EXPECT_NEAR(Vector3::Magnitude(Vector3::Cross(x, direction)), 0.f, 1e-6f) << dt;
    }
}

TEST(Vector3Slerp, AnglesAndLengthsGrowEvenlyWithTheFraction) {
    struct Case {
        Vec3 a, b;
        float t, angleFromA, length;
    };
    // The expected angle is t times the angle between a and b, in degrees, and the length is a
    // linear blend. In the third row 0.2 * 45 = 9 degrees, and the length goes from 2 towards
    // 4.243, reaching about 2.449. The same-direction rows matter because the usual slerp weights
    // divide by the sine of the angle, which is 0 there.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 0.25f, 22.5f, 1.f},
        {Vector3::Forward(), Vector3::Right(), 0.75f, 67.5f, 1.f},
        {Vector3::Up() * 2.f, Vec3(0, 1, 1) * 3.f, 0.2f, 9.f, 2.f + 0.2f * (3.f * std::sqrt(2.f) - 2.f)},
        {Vector3::Forward() * 2.f, Vector3::Forward() * 4.f, 0.5f, 0.f, 3.f},  // same direction
        {Vector3::Forward() * 2.f, Vector3::Forward() * 4.f, 0.25f, 0.f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vec3 s = Vector3::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(Vector3::Angle(s, c.a), c.angleFromA, 1e-2f);
        EXPECT_NEAR(Vector3::Magnitude(s), c.length, 1e-4f);
    }
}

// The small helpers away from the origin and off the axes, for both vector sizes.
TEST(VectorHelpers, WorkFromAnyStart) {
    struct Case3 {
        Vec3 a, b;
        float t, step;
        Vec3 lerp, moved;
    };
    // In the first two rows the step is the same share of the distance as t, so both results
    // agree: (1,2,3) to (5,2,0) is 5 long, and 2.5 is half of it. The last row separates them, as
    // t = 2 runs on to x = 3 while the step of 5 ends at x = 2.
    const Case3 cases3[] = {
        {{1, 2, 3}, {5, 2, 0}, 0.5f, 2.5f, {3, 2, 1.5f}, {3, 2, 1.5f}},
        {{-2, 4, 1}, {-2, 0, 1}, 0.25f, 1.f, {-2, 3, 1}, {-2, 3, 1}},
        {{1, 1, 1}, {2, 1, 1}, 2.f, 5.f, {3, 1, 1}, {2, 1, 1}},  // unclamped lerp; the move stops on the
                                                                 // target
    };
    for (const Case3& c : cases3) {
        SCOPED_TRACE(c.t);
        const Vec3 lerp = Vector3::LerpUnclamped(c.a, c.b, c.t),
                   moved = Vector3::MoveTowards(c.a, c.b, c.step);
        EXPECT_LT(Vector3::Distance(lerp, c.lerp), 1e-5f);
        EXPECT_LT(Vector3::Distance(moved, c.moved), 1e-5f);
        // Dropping z is valid for the blend, which works per axis, but not for the move: in the
        // first row the flat distance is 4 instead of 5, so the same step would end elsewhere.
        const Vec2 a(c.a.x, c.a.y), b(c.b.x, c.b.y);
        EXPECT_LT(Vector2::Distance(Vector2::LerpUnclamped(a, b, c.t), Vec2(c.lerp.x, c.lerp.y)), 1e-5f);
    }
    // The gap (3, 4) is 5 long, so a step of 2.5 goes halfway. The next line's step of 9 is longer
    // than the gap.
    EXPECT_EQ(Vector2::MoveTowards(Vec2(1, 1), Vec2(4, 5), 2.5f), Vec2(2.5f, 3));
    EXPECT_EQ(Vector2::MoveTowards(Vec2(1, 1), Vec2(4, 5), 9.f), Vec2(4, 5));
    EXPECT_EQ(Vector2::Lerp(Vec2(1, 1), Vec2(3, 5), 0.5f), Vec2(2, 3));
    EXPECT_EQ(Vector2::Scale(Vec2(2, 3), Vec2(4, -1)), Vec2(8, -3));
    EXPECT_EQ(Vector3::Scale(Vec3(2, 3, 1), Vec3(4, -1, 0.5f)), Vec3(8, -3, 0.5f));
}

TEST(VectorHelpers, ClampMagnitudeOnlyShortensLongVectors) {
    struct Case {
        Vec3 v;
        float limit, length;
    };
    // The vectors of length 0.5 are tried with limits below 1 on both sides of it, where squares
    // are smaller than the lengths themselves. Comparing a squared length with a plain limit would
    // show up here: 0.25 against 0.2 and 0.8.
    for (Case c : {Case{{1.5f, 0, 0}, 2.f, 1.5f}, Case{{3, 4, 0}, 2.f, 2.f},
                   Case{{0.3f, 0, 0.4f}, 0.2f, 0.2f}, Case{{0.3f, 0, 0.4f}, 0.8f, 0.5f}}) {
        SCOPED_TRACE(c.limit);
        const Vec3 r = Vector3::ClampMagnitude(c.v, c.limit);
        EXPECT_NEAR(Vector3::Magnitude(r), c.length, 1e-5f);
        EXPECT_NEAR(Vector3::Angle(r, c.v), 0.f, 1e-2f);
        // Each row has y or z at zero, so adding them keeps the length and the same expectation
        // serves the 2D form.
        const Vec2 r2 = Vector2::ClampMagnitude(Vec2(c.v.x, c.v.z + c.v.y), c.limit);
        EXPECT_NEAR(Vector2::Magnitude(r2), c.length, 1e-5f);
    }
}

TEST(VectorHelpers, AnglesReflectionsAndProjections) {
    struct Angle2 {
        Vec2 from, to;
        float signedAngle;
    };
    // Counter-clockwise is positive. The inputs are not unit length, so the angles must not depend
    // on it: (1, 1) at 45 degrees to (-2, 0) at 180 gives 135.
    for (Angle2 c : {Angle2{{2, 0}, {0, 3}, 90}, Angle2{{1, 1}, {-2, 0}, 135}, Angle2{{3, 1}, {1, -3}, -90},
                     Angle2{{0, 2}, {4, 4}, -45}}) {
        SCOPED_TRACE(c.signedAngle);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f);
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-3f);
    }
    // The result is v - 2 * dot(v, n) * n. Here the dot is -3, so y becomes -3 + 6 = 3 and x
    // stays.
    EXPECT_EQ(Vector2::Reflect(Vec2(2, -3), Vec2(0, 1)), Vec2(2, 3));
    EXPECT_EQ(Vector2::Reflect(Vec2(2, -3), Vec2(-1, 0)), Vec2(-2, -3));
    EXPECT_EQ(Vector3::Reflect(Vec3(2, -3, 1), Vec3(0, 0, -1)), Vec3(2, -3, -1));
    EXPECT_EQ(Vector3::Project(Vec3(2, 3, 4), Vec3(0)), Vec3(0));  // no direction to project on
    // A difference of about 1e-6 passes and 1e-3 does not. The failing vectors differ on a single
    // axis, so two matching axes must not be enough.
    EXPECT_TRUE(Vector3::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(Vector3::Approximately(Vec3(1, 2, 3), Vec3(1, 2.5f, 3)));
    EXPECT_FALSE(Vector3::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.001f)));
}
