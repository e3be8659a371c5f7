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
    Quat expected = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                    Quaternion::AngleAxis(e.z, Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(e), expected);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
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
    const Vec3 cases[] = {{90, 30, 20}, {-90, 10, 40}, {170, 10, 10}, {120, 200, 300}, {89.9f, 1, 2}};
    for (const Vec3& e : cases) {
        Quat q = Quaternion::Euler(e);
        Vec3 back = Quaternion::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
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
    ExpectVec(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(Quaternion, FromToAndRotateTowards) {
    ExpectVec(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Up()) * Vector3::Forward(),
              Vector3::Up());
    ExpectVec(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
              Vector3::Back());
    Quat a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.f)), 30.f, 1e-2f);
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 200.f), b);
}

TEST(Quaternion, SlerpTakesShortestPathAndInverseUndoes) {
    Quat a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity());
    ExpectSameRotation(Quaternion::Lerp(a, -b, 0.5f), Quaternion::Identity());
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.f), b);  // clamped
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 20, 0), 2.f),
                       Quaternion::Euler(0, 40, 0));
    Quat q = Quaternion::Euler(12, 34, 56);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());
}
