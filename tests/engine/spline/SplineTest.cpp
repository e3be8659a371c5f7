/*
 * Checks engine::Spline against shapes whose length, positions and tangents are known in closed
 * form: straight lines, circles and a Bezier quarter circle. Knots are added first, then the curve
 * is read either by parameter, which runs 0..1 over the whole spline, or by distance, which is the
 * length travelled along it. Converting between the two depends on lengths that must follow every
 * edit of the knots. Open splines clamp at their ends, while closed ones wrap round.
 */
#include "engine/spline/Spline.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using namespace engine;

namespace {

// The tolerance applies to x, y and z separately, so an eps of 0 demands equal components.
void ExpectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The points lie in the XZ plane at equal angles. The first point is not repeated at the end,
// because the closed flag already joins the last one to it.
Spline Circle(SplineType type, int points, float radius) {
    Spline s(type, true);
    for (int i = 0; i < points; ++i) {
        float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        s.Add(Vec3(radius * std::cos(a), 0.f, radius * std::sin(a)));
    }
    return s;
}

}  // namespace

TEST(Spline, StraightLineByDistanceForEveryKind) {
    for (SplineType type :
         {SplineType::Linear, SplineType::CatmullRom, SplineType::Bezier, SplineType::BSpline}) {
        SCOPED_TRACE(static_cast<int>(type));
        Spline s(type);
        // The gaps of 4 and 6 are uneven on purpose: a distance lookup that merely scaled the
        // parameter would miss the expected x.
        s.Add(Vec3(0, 0, 0));
        s.Add(Vec3(4, 0, 0));
        s.Add(Vec3(10, 0, 0));
        EXPECT_NEAR(s.GetLength(), 10.f, 1e-3f);
        ExpectNear(s.EvaluatePosition(0.f), Vec3(0, 0, 0), 1e-5f);
        ExpectNear(s.EvaluatePosition(1.f), Vec3(10, 0, 0), 1e-5f);
        for (float d : {0.f, 2.5f, 4.f, 7.25f, 10.f}) {
            ExpectNear(s.GetPositionAtDistance(d), Vec3(d, 0, 0), 2e-3f);
            ExpectNear(s.GetTangentAtDistance(d), Vec3(1, 0, 0), 1e-3f);
            EXPECT_NEAR(s.ParameterToDistance(s.DistanceToParameter(d)), d, 2e-3f);
        }
        // Out-of-range distances clamp on an open spline.
        ExpectNear(s.GetPositionAtDistance(-3.f), Vec3(0, 0, 0), 1e-5f);
        ExpectNear(s.GetPositionAtDistance(42.f), Vec3(10, 0, 0), 1e-5f);
    }
}

TEST(Spline, CircleHasKnownLengthAndWrapsWhenClosed) {
    const float r = 2.f;
    const float circumference = 2.f * std::numbers::pi_v<float> * r;
    for (SplineType type : {SplineType::CatmullRom, SplineType::Bezier, SplineType::BSpline}) {
        SCOPED_TRACE(static_cast<int>(type));
        Spline s = Circle(type, 48, r);
        // A B-spline only approximates its points: the circle shrinks by (4 + 2 cos(step)) / 6.
        float step = 2.f * std::numbers::pi_v<float> / 48.f;
        // With 48 points the step is 7.5 degrees, so the B-spline factor is about 0.9972 and the
        // expected radius about 1.994 instead of 2.
        float expectR = type == SplineType::BSpline ? r * (4.f + 2.f * std::cos(step)) / 6.f : r;
        EXPECT_NEAR(s.GetLength(), circumference * expectR / r, circumference * 1e-3f);
        for (float d : {0.f, 1.f, 5.5f, 12.f}) {
            Vec3 p = s.GetPositionAtDistance(d);
            EXPECT_NEAR(glm::length(p), expectR, 3e-3f);
            // The tangent of a circle is perpendicular to the radius.
            EXPECT_NEAR(glm::dot(s.GetTangentAtDistance(d), glm::normalize(p)), 0.f, 1e-2f);
        }
        ExpectNear(s.GetPositionAtDistance(s.GetLength() + 1.f), s.GetPositionAtDistance(1.f), 1e-3f);
        ExpectNear(s.GetPositionAtDistance(-1.f), s.GetPositionAtDistance(s.GetLength() - 1.f), 1e-3f);
    }
    // Catmull-Rom passes through the points, a quarter of the way round is (0, 0, r).
    Spline cr = Circle(SplineType::CatmullRom, 48, r);
    // Parameter 0.25 times 48 segments is exactly knot 12, at 90 degrees, hence the tight
    // tolerance. The distance lookup below also depends on the measured length, so it is allowed
    // more error.
    ExpectNear(cr.EvaluatePosition(0.25f), Vec3(0, 0, r), 1e-4f);
    ExpectNear(cr.GetPositionAtDistance(circumference / 4.f), Vec3(0, 0, r), 2e-2f);
}

TEST(Spline, BezierHandlesShapeTheCurve) {
    // Quarter circle from (1,0,0) to (0,1,0) with the usual 0.5523 handles.
    const float k = 0.5522847f;
    Spline s(SplineType::Bezier);
    // The handles are offsets from the knot, incoming first and outgoing second. The inner control
    // points are therefore (1, k, 0) and (k, 1, 0), which puts x and y at (4 + 3k) / 8 = 0.7071
    // for the middle of the curve, a distance of 1 from the origin.
    s.Add(SplineKnot(Vec3(1, 0, 0), Vec3(0, -k, 0), Vec3(0, k, 0)));
    s.Add(SplineKnot(Vec3(0, 1, 0), Vec3(k, 0, 0), Vec3(-k, 0, 0)));
    EXPECT_NEAR(s.GetLength(), std::numbers::pi_v<float> / 2.f, 1e-3f);
    EXPECT_NEAR(glm::length(s.EvaluatePosition(0.5f)), 1.f, 1e-3f);
    ExpectNear(s.EvaluateTangent(0.f), Vec3(0, 1, 0), 1e-5f);
}

TEST(Spline, DegenerateSplines) {
    Spline empty;
    EXPECT_EQ(empty.GetLength(), 0.f);
    ExpectNear(empty.EvaluatePosition(0.5f), Vec3(0.f), 0.f);
    ExpectNear(empty.EvaluateTangent(0.5f), Vec3(0.f), 0.f);
    EXPECT_EQ(empty.DistanceToParameter(3.f), 0.f);

    Spline one;
    one.Add(Vec3(1, 2, 3));
    ExpectNear(one.GetPositionAtDistance(5.f), Vec3(1, 2, 3), 0.f);
    EXPECT_EQ(one.SegmentCount(), 0);

    // Two equal points give a segment of zero length, so a distance cannot be turned into a
    // fraction of the length. The lookup must still return the point itself.
    Spline same(SplineType::CatmullRom);
    same.Add(Vec3(1, 1, 1));
    same.Add(Vec3(1, 1, 1));
    EXPECT_EQ(same.GetLength(), 0.f);
    ExpectNear(same.GetPositionAtDistance(0.5f), Vec3(1, 1, 1), 0.f);
}

TEST(Spline, EditingInvalidatesTheLengthTable) {
    Spline s(SplineType::Linear);
    s.Add(Vec3(0, 0, 0));
    s.Add(Vec3(1, 0, 0));
    // Asking for the length before each edit matters: a length cached here would show up as a
    // wrong answer after the next change.
    EXPECT_NEAR(s.GetLength(), 1.f, 1e-5f);
    s.Add(Vec3(1, 2, 0));
    EXPECT_NEAR(s.GetLength(), 3.f, 1e-5f);
    s.SetClosed(true);
    // Closing adds the edge from (1, 2, 0) back to the origin, which is sqrt(1 + 4) long.
    EXPECT_NEAR(s.GetLength(), 3.f + std::sqrt(5.f), 1e-4f);
    s.RemoveAt(2);
    EXPECT_NEAR(s.GetLength(), 2.f, 1e-5f);  // closed there and back
}

TEST(Spline, NearestPoint) {
    Spline line(SplineType::Linear);
    line.Add(Vec3(0, 0, 0));
    line.Add(Vec3(10, 0, 0));
    Vec3 q;
    float d2 = 0;
    float t = line.GetNearestPoint(Vec3(3, 4, 0), &q, &d2);
    EXPECT_NEAR(t, 0.3f, 1e-4f);
    ExpectNear(q, Vec3(3, 0, 0), 1e-3f);
    // The third result is the squared distance: the probe is 4 away from the line, so 16.
    EXPECT_NEAR(d2, 16.f, 1e-3f);
    // Beyond the end the end point is the nearest.
    line.GetNearestPoint(Vec3(15, 1, 0), &q);
    ExpectNear(q, Vec3(10, 0, 0), 1e-4f);

    Spline circle = Circle(SplineType::CatmullRom, 32, 1.f);
    circle.GetNearestPoint(Vec3(0, 0, -5), &q);
    ExpectNear(q, Vec3(0, 0, -1), 1e-3f);
}

TEST(Spline, ParameterToDistanceAtTheEnds) {
    Spline line(SplineType::Linear);
    line.Add(Vec3(0, 0, 0));
    line.Add(Vec3(4, 0, 0));
    // The segments are 4 and 3 long but each takes half of the parameter range, so parameter 0.5
    // is the corner at distance 4, not half of the total 7.
    line.Add(Vec3(4, 3, 0));
    EXPECT_NEAR(line.ParameterToDistance(0.f), 0.f, 1e-5f);
    EXPECT_NEAR(line.ParameterToDistance(1.f), 7.f, 1e-3f);
    EXPECT_NEAR(line.ParameterToDistance(2.f), 7.f, 1e-3f);  // clamped on an open spline
    EXPECT_NEAR(line.ParameterToDistance(0.5f), 4.f, 1e-3f);  // one segment each half
}

// On a closed spline the nearest point's parameter stays in 0..1, also next to the seam.
TEST(Spline, NearestPointNextToTheSeamOfAClosedSpline) {
    Spline circle = Circle(SplineType::CatmullRom, 32, 1.f);
    for (float seamSide : {0.f, 0.0005f, 0.9995f}) {
        // Doubling the position moves the probe straight out from the centre, so the nearest point
        // is the one it started from.
        Vec3 probe = circle.EvaluatePosition(seamSide) * 2.f;
        Vec3 q;
        float t = circle.GetNearestPoint(probe, &q);
        EXPECT_GE(t, 0.f) << seamSide;
        // Parameter 1 is the same place as 0 on a closed spline, so only 0 is accepted for the
        // seam.
        EXPECT_LT(t, 1.f) << seamSide;
        ExpectNear(q, circle.EvaluatePosition(seamSide), 2e-3f);
        ExpectNear(circle.EvaluatePosition(t), q, 1e-5f);
    }
}
