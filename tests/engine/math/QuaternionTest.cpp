/*
 * Checks how rotations are built, combined, blended and read back, in a left-handed frame with
 * angles in degrees. Results are judged by where they send known vectors or by the angle between
 * two rotations, since one rotation has more than one quaternion and more than one set of Euler
 * angles. Products apply their right-hand factor first, and the expected values rely on that
 * order. The later tests use slanted axes, opposite directions, zero vectors and scaled
 * quaternions, where a formula that works on the main axes can still fail.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Components are not compared, because q and -q differ in sign throughout and yet are the same
// rotation. The limit is in degrees and absorbs float error.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.05f);
}

}  // namespace

TEST(Quaternion, AxisConventionsAreLeftHanded) {
    // Yaw turns Forward towards Right, pitch turns Forward down, roll turns Up towards Left.
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::Up(), Vector3::Left());
    ExpectVec(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Vec3 e(30, 40, 50);
    // The rightmost factor acts first, so this product turns about Z, then X, then Y. Another
    // order gives a different rotation as soon as two of the angles are not zero.
    Quat expected = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                    Quaternion::AngleAxis(e.z, Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(e), expected);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Angles come back in 0 up to but not including 360, so -10 reads as 350 and 450 as 90. The
    // pitches stay clear of 90, where the three angles can be recovered uniquely.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},       {{0, 450, 0}, {0, 90, 0}},    {{0, 0, -45}, {0, 0, 315}},
        {{45, 135, 225}, {45, 135, 225}}, {{80, 10, 5}, {80, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectVec(Quaternion::EulerAngles(Quaternion::Euler(c.in)), c.out, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    // With pitch at 90 or -90, yaw and roll turn about the same line and cannot be told apart. A
    // pitch beyond 90 has a second form too: (170, 10, 10) is the same rotation as (10, 190, 190).
    // So the rebuilt rotation is compared and not the angles.
    const Vec3 cases[] = {{90, 30, 20}, {-90, 10, 40}, {170, 10, 10}, {120, 200, 300}, {89.9f, 1, 2}};
    for (const Vec3& e : cases) {
        Quat q = Quaternion::Euler(e);
        Vec3 back = Quaternion::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            // Adding 360 to a tiny negative angle can round to exactly 360 in float, which this
            // bound rejects.
            EXPECT_LT(back[i], 360.f);
        }
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
}

TEST(Quaternion, LookRotation) {
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0));
    Quat q = Quaternion::LookRotation(Vec3(1, 1, 1), Vector3::Up());
    ExpectVec(q * Vector3::Forward(), Vector3::Normalize(Vec3(1, 1, 1)));
    EXPECT_NEAR((q * Vector3::Right()).y, 0.f, 1e-5f);  // no roll
    EXPECT_GT((q * Vector3::Up()).y, 0.f);
    // Degenerate inputs stay usable.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // With the view direction parallel to up, their cross product is zero and gives no right axis,
    // so another one has to be chosen. The forward direction must still be met.
    ExpectVec(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(Quaternion, FromToAndRotateTowards) {
    ExpectVec(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Up()) * Vector3::Forward(),
              Vector3::Up());
    // Opposite directions leave the axis open, as their cross product is zero. Only where Forward
    // ends up is checked, so any perpendicular axis will do.
    ExpectVec(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
              Vector3::Back());
    Quat a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.f)), 30.f, 1e-2f);
    // The rotations are 90 degrees apart, so a step of 200 stops at the target.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 200.f), b);
}

TEST(Quaternion, SlerpTakesShortestPathAndInverseUndoes) {
    Quat a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // From 10 to 350 the short way is 20 degrees through 0. The long way would put the middle at
    // 180.
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity());
    // Negating b leaves its rotation unchanged, so the blend must not take the long way because of
    // the sign.
    ExpectSameRotation(Quaternion::Lerp(a, -b, 0.5f), Quaternion::Identity());
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.f), b);  // clamped
    // Beyond 1 the turn goes on at the same rate: twice 20 degrees is 40.
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 20, 0), 2.f),
                       Quaternion::Euler(0, 40, 0));
    Quat q = Quaternion::Euler(12, 34, 56);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());
}

// Off the main axes, so every component of both ends takes part.
TEST(Quaternion, SlerpAndLerpFollowTheArcAboutASlantedAxis) {
    const Vec3 axis = Vector3::Normalize(Vec3(1, 2, 3));
    const Quat from = Quaternion::AngleAxis(30.f, Vec3(-2, 1, 0.5f));
    const Quat turn = Quaternion::AngleAxis(120.f, axis);
    // Lerp is kept out of this loop because its speed along the arc is uneven: a quarter of the
    // way it has turned about 27.8 degrees, not 30.
    for (float t : {0.f, 0.25f, 0.5f, 0.8f, 1.f}) {
        SCOPED_TRACE(t);
        // The blend turns about the fixed axis by a share of 120 degrees, applied after the
        // starting rotation, so the partial turn stands on the left.
        const Quat expected = Quaternion::AngleAxis(120.f * t, axis) * from;
        ExpectSameRotation(Quaternion::Slerp(from, turn * from, t), expected);
        ExpectSameRotation(Quaternion::SlerpUnclamped(from, turn * from, t), expected);
    }
    // The normalized straight blend agrees with the arc at its ends and its middle.
    for (float t : {0.f, 0.5f, 1.f})
        ExpectSameRotation(Quaternion::Lerp(from, turn * from, t),
                           Quaternion::AngleAxis(120.f * t, axis) * from);
    ExpectSameRotation(Quaternion::Lerp(from, turn * from, 3.f), turn * from);  // clamped
}

TEST(Quaternion, ToAngleAxisReadsBackTheTurn) {
    struct Case {
        float degrees;
        Vec3 axis;
        float outDegrees;
        Vec3 outAxis;
    };
    const Vec3 slant = Vector3::Normalize(Vec3(1, -2, 2));
    // The angle read back lies in 0..180, and a larger or negative turn flips the axis. The axis
    // comes back with unit length even when it was given as (0, 0, 5).
    const Case cases[] = {
        {90.f, Vector3::Up(), 90.f, Vector3::Up()},
        {45.f, slant, 45.f, slant},
        {170.f, Vec3(0, 0, 5), 170.f, Vector3::Forward()},
        {270.f, Vector3::Up(), 90.f, Vector3::Down()},  // the short way round
        {-60.f, Vector3::Right(), 60.f, Vector3::Left()},
        {0.f, Vector3::Up(), 0.f, Vector3::Right()},  // no turn: about Right by convention
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The starting values match no expected result, so an output that is left unwritten shows
        // up, even in the case with no turn.
        float degrees = -1.f;
        Vec3 axis(0.f);
        Quaternion::ToAngleAxis(Quaternion::AngleAxis(c.degrees, c.axis), degrees, axis);
        EXPECT_NEAR(degrees, c.outDegrees, 1e-2f);
        ExpectVec(axis, c.outAxis, 1e-3f);
    }
    // A scaled quaternion reads as the rotation it stands for.
    float degrees = 0.f;
    Vec3 axis(0.f);
    const Quat q = Quaternion::AngleAxis(60.f, slant);
    // The Quat constructor takes w first. For 60 degrees w is about 0.866, and three times that is
    // outside the domain of acos, so the length has to be divided out.
    Quaternion::ToAngleAxis(Quat(q.w * 3.f, q.x * 3.f, q.y * 3.f, q.z * 3.f), degrees, axis);
    EXPECT_NEAR(degrees, 60.f, 1e-2f);
    ExpectVec(axis, slant, 1e-3f);
}

TEST(Quaternion, FromToTurnsAnyDirectionOntoAnother) {
    struct Case {
        Vec3 from, to;
    };
    // The inputs have different lengths, because only direction counts. The second row holds
    // opposite pairs, which need a perpendicular axis chosen for them, one of them off the main
    // axes.
    const Case cases[] = {
        {{1, 2, 3}, {-2, 1, 0.5f}}, {{0, 0, 1}, {3, 4, 0}},  {{5, -1, 2}, {5, -1, 2.5f}},
        {{1, 0, 0}, {-1, 0, 0}},    {{0, 2, 0}, {0, -1, 0}}, {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z);
        const Quat q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        ExpectVec(q * Vector3::Normalize(c.from), Vector3::Normalize(c.to), 1e-4f);
        // The shortest turn: exactly the angle between the two.
        float degrees = 0.f;
        Vec3 axis(0.f);
        Quaternion::ToAngleAxis(q, degrees, axis);
        // Landing on the target alone would also allow an added twist about it. Comparing the
        // angle rules that out, since a twist makes the turn longer.
        EXPECT_NEAR(degrees, Vector3::Angle(c.from, c.to), 2e-2f);
    }
    // A zero vector has no direction to turn from, so the result is no turn.
    ExpectSameRotation(Quaternion::FromToRotation(Vec3(0), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, DegenerateInputsGiveIdentityAndInverseHandlesScale) {
    const Quat zero(0.f, 0.f, 0.f, 0.f);
    // A zero axis or a zero quaternion has no length to divide by. Falling back to identity keeps
    // NaN out of the products built on the result.
    const Quat inputs[] = {Quaternion::AngleAxis(90.f, Vec3(0)), Quaternion::Inverse(zero),
                           Quaternion::Normalize(zero)};
    for (const Quat& q : inputs) {
        EXPECT_EQ(q.w, 1.f);
        EXPECT_EQ(Vec3(q.x, q.y, q.z), Vec3(0));
    }
    const Quat q = Quaternion::Euler(12, 34, 56);
    const Quat doubled(q.w * 2.f, q.x * 2.f, q.y * 2.f, q.z * 2.f);
    // The inverse has to divide by the squared length. With the conjugate alone, the product for
    // this doubled quaternion would have w = 4 in place of 1.
    const Quat product = doubled * Quaternion::Inverse(doubled);
    EXPECT_NEAR(product.w, 1.f, 1e-5f);
    ExpectVec(Vec3(product.x, product.y, product.z), Vec3(0), 1e-5f);
    ExpectVec(Quaternion::Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3));
}
