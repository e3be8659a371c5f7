/*
 * Checks boxes, planes, rects and 4x4 matrices against hand-computed values. Each test builds its
 * own shapes, so no state passes between tests and their order does not matter. Within a test the
 * steps do depend on each other where a box is grown, a rect is moved or an out-parameter is
 * reused. Values that should come out exact are compared with equality, and those that pass
 * through trigonometry or square roots get a tolerance. Many cases sit right on an edge or face,
 * because that is where the types differ: boxes include their faces, rects exclude their top and
 * right edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

using namespace engine;

namespace {
// The tolerance applies to each axis separately, not to the distance between the vectors. A
// failure is reported at the lines below rather than at the caller's.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Bounds, EncapsulateContainsAndDistances) {
    // The second argument is the full size, not the half size: 2 gives corners at -1 and 1.
    Bounds b(Vec3(0), Vec3(2));
    EXPECT_EQ(b.Min(), Vec3(-1));
    EXPECT_TRUE(b.Contains(Vec3(1, 1, 1)));  // faces are inside
    EXPECT_FALSE(b.Contains(Vec3(1.01f, 0, 0)));
    // Only the +x face has to move. The box then spans x -1..3, so its centre shifts to (-1 + 3) /
    // 2 = 1.
    b.Encapsulate(Vec3(3, 0, 0));
    EXPECT_EQ(b.Max(), Vec3(3, 1, 1));
    EXPECT_EQ(b.center, Vec3(1, 0, 0));
    // This box spans x 3..5 and shares only the face at x = 3, which counts as intersecting. The
    // next one starts at x = 4 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds(Vec3(4, 0, 0), Vec3(2))));
    EXPECT_FALSE(b.Intersects(Bounds(Vec3(5, 0, 0), Vec3(2))));
    EXPECT_EQ(b.ClosestPoint(Vec3(10, 0, 0)), Vec3(3, 0, 0));
    // The nearest point is (3, 0, 0), so the gap is 2 and its square 4. A point inside the box has
    // distance 0.
    EXPECT_EQ(b.SqrDistance(Vec3(5, 0, 0)), 4.f);
    EXPECT_EQ(b.SqrDistance(Vec3(0)), 0.f);
}

TEST(Bounds, IntersectRay) {
    Bounds b(Vec3(0, 0, 5), Vec3(2));
    float d = -1.f;
    // The box spans z 4..6, so the ray enters at 4. The wrong-way ray and the one at x = 3, beside
    // the box, both miss.
    EXPECT_TRUE(b.IntersectRay(Ray(Vec3(0), Vec3(0, 0, 1)), d));
    EXPECT_NEAR(d, 4.f, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray(Vec3(0), Vec3(0, 0, -1)), d));
    EXPECT_FALSE(b.IntersectRay(Ray(Vec3(3, 0, 0), Vec3(0, 0, 1)), d));
    EXPECT_TRUE(b.IntersectRay(Ray(Vec3(0, 0, 5), Vec3(1, 0, 0)), d));  // from inside
    // A ray that starts inside reports 0, not the distance of 1 to the face it leaves through.
    EXPECT_EQ(d, 0.f);
}

TEST(Plane, RaycastSideAndClosestPoint) {
    Plane ground(Vector3::Up(), Vec3(0, 2, 0));
    // The plane satisfies dot(normal, p) + distance = 0, so passing through y = 2 with an upward
    // normal gives -2.
    EXPECT_EQ(ground.distance, -2.f);
    float enter = 0.f;
    EXPECT_TRUE(ground.Raycast(Ray(Vec3(0, 10, 0), Vec3(0, -1, 0)), enter));
    EXPECT_NEAR(enter, 8.f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray(Vec3(0, 10, 0), Vec3(0, 1, 0)), enter));
    // A false result still writes enter: negative when the plane lies behind the ray, 0 when the
    // ray is parallel. The sign lets a caller tell the two apart.
    EXPECT_LT(enter, 0.f);
    EXPECT_FALSE(ground.Raycast(Ray(Vec3(0, 10, 0), Vec3(1, 0, 0)), enter));  // parallel
    EXPECT_EQ(enter, 0.f);
    EXPECT_TRUE(ground.GetSide(Vec3(0, 3, 0)));
    EXPECT_FALSE(ground.GetSide(Vec3(0, 1, 0)));
    ExpectVec(ground.ClosestPointOnPlane(Vec3(4, 7, -1)), Vec3(4, 2, -1));
    // The winding fixes the normal: cross(b - a, c - a) = cross((0,0,1), (1,0,0)) = (0,1,0).
    // Swapping two points would flip it.
    Plane p(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0));
    ExpectVec(p.normal, Vector3::Up());
}

TEST(Rect, ContainsOverlapsAndCorners) {
    // The arguments are x, y, width and height, so the far corner is (10 + 30, 20 + 40).
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.Max(), Vec2(40, 60));
    EXPECT_EQ(r.Center(), Vec2(25, 40));
    EXPECT_TRUE(r.Contains(Vec2(10, 20)));
    EXPECT_FALSE(r.Contains(Vec2(40, 30)));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // touching edges only
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    // A negative size reaches towards lower coordinates, so this rect covers 5..10 on both axes.
    Rect neg(10, 10, -5, -5);
    EXPECT_TRUE(neg.Contains(Vec2(7, 7)));
}

TEST(Matrix, TRSInverseAndProjection) {
    Quat r = Quaternion::Euler(0, 90, 0);
    Mat4 m = Matrix::TRS(Vec3(1, 2, 3), r, Vec3(2));
    // The 90 degree yaw turns +Z into +X, the scale doubles it to (2, 0, 0), and the translation
    // then gives (3, 2, 3). MultiplyVector leaves the translation out.
    ExpectVec(Matrix::MultiplyPoint3x4(m, Vector3::Forward()), Vec3(3, 2, 3));
    ExpectVec(Matrix::MultiplyVector(m, Vector3::Forward()), Vec3(2, 0, 0));
    ExpectVec(Matrix::MultiplyPoint3x4(Matrix::Inverse(m), Vec3(3, 2, 3)), Vector3::Forward());
    ExpectVec(Matrix::GetPosition(m), Vec3(1, 2, 3));
    ExpectVec(Matrix::GetLossyScale(m), Vec3(2));
    EXPECT_LT(Quaternion::Angle(Matrix::GetRotation(m), r), 0.05f);

    // A left-handed camera looks down +Z: near maps to depth -1, far to +1.
    Mat4 p = Matrix::Perspective(60.f, 1.5f, 0.3f, 100.f);
    EXPECT_NEAR(Matrix::MultiplyPoint(p, Vec3(0, 0, 0.3f)).z, -1.f, 1e-4f);
    EXPECT_NEAR(Matrix::MultiplyPoint(p, Vec3(0, 0, 100.f)).z, 1.f, 1e-4f);
    // Half the vertical field of view at depth 10 is tan(30°) * 10, about 5.77. That height must
    // land on y = 1, and the aspect of 1.5 widens the matching x edge to about 8.66.
    float top = std::tan(30.f * Mathf::Deg2Rad) * 10.f;
    EXPECT_NEAR(Matrix::MultiplyPoint(p, Vec3(0, top, 10.f)).y, 1.f, 1e-4f);
    EXPECT_NEAR(Matrix::MultiplyPoint(p, Vec3(top * 1.5f, 0, 10.f)).x, 1.f, 1e-4f);
    Mat4 o = Matrix::Ortho(-2, 2, -1, 1, 0.f, 10.f);
    ExpectVec(Matrix::MultiplyPoint(o, Vec3(2, 1, 10)), Vec3(1, 1, 1));
    // The view matrix puts the target straight ahead.
    Mat4 v = Matrix::LookAt(Vec3(0, 5, -10), Vec3(0, 5, 0), Vector3::Up());
    ExpectVec(Matrix::MultiplyPoint3x4(v, Vec3(0, 5, 0)), Vec3(0, 0, 10));
}

// Slab crossings: a slanted ray that passes beside the box, one that enters through an edge, one from
// behind a face that points away.
TEST(Bounds, IntersectRaySlantedMissesAndHits) {
    const Bounds b(Vec3(0, 0, 5), Vec3(2));
    struct Case {
        Vec3 origin, direction;
        bool hits;
        float distance;
    } cases[] = {
        {Vec3(0, 3, 0), Vector3::Normalize(Vec3(0, 0.1f, 1)), false, 0.f},
        {Vec3(0, 3, 0), Vector3::Normalize(Vec3(0, -0.5f, 1)), true, 4.f * std::sqrt(1.25f)},
        {Vec3(-3, 0, 5), Vec3(1, 0, 0), true, 2.f},
        {Vec3(-3, 0, 5), Vec3(-1, 0, 0), false, 0.f},
        {Vec3(0, 1, 0), Vec3(0, 0, 1), true, 4.f},              // along the top face
        {Vec3(0, 2, 5), Vec3(1, -1, 0), true, std::sqrt(2.f)},  // grazes the top right edge
        {Vec3(0.5f, 2, 5), Vec3(1, -1, 0), false, 0.f},
        {Vec3(0, 0, 6), Vec3(0, 0, 1), true, 0.f},  // leaving through the far face
        {Vec3(0, 0, 6.5f), Vec3(0, 0, 1), false, 0.f},
    };
    // The slanted hit drops 0.5 per unit of z, so from y = 3 it meets the near face z = 4 at y =
    // 1, right on the edge, after 4 * sqrt(1.25). The grazing ray has an unnormalized direction
    // (1, -1, 0) and still expects sqrt(2), so distances are in world units. Moved 0.5 to the
    // right it is at x = 1.5 when it reaches y = 1, and misses.
    for (const Case& c : cases) {
        float d = -1.f;
        EXPECT_EQ(b.IntersectRay(Ray(c.origin, c.direction), d), c.hits)
            << c.origin.y << " " << c.direction.y;
        // Misses are checked too: they must overwrite the initial -1 with 0.
        EXPECT_NEAR(d, c.distance, 1e-4f);
    }
}

// Degenerate projections stay finite (a zero-sized window, a camera with equal planes), a point on the
// camera plane keeps its coordinates, and a scale is read per axis with a mirror on x.
TEST(Matrix, DegenerateProjectionsAndPerAxisScale) {
    // Each matrix has one collapsed extent: no aspect, equal near and far, no width, no height, no
    // depth. All must return the point unchanged, as an identity matrix would.
    for (const Mat4& p : {Matrix::Perspective(60.f, 0.f, 0.3f, 100.f),
                          Matrix::Perspective(60.f, 1.f, 5.f, 5.f), Matrix::Ortho(1, 1, -1, 1, 0, 10),
                          Matrix::Ortho(-1, 1, 2, 2, 0, 10), Matrix::Ortho(-1, 1, -1, 1, 3, 3)})
        ExpectVec(Matrix::MultiplyPoint(p, Vec3(1, 2, 3)), Vec3(1, 2, 3));
    const Mat4 p = Matrix::Perspective(60.f, 1.f, 0.3f, 100.f);
    // At z = 0 the perspective w is 0, so a plain divide would give infinities.
    const Vec3 onPlane = Matrix::MultiplyPoint(p, Vec3(2, 3, 0));
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y) && std::isfinite(onPlane.z));

    const Quat r = Quaternion::Euler(10, 20, 30);
    ExpectVec(Matrix::GetLossyScale(Matrix::TRS(Vec3(0), r, Vec3(2, 3, 4))), Vec3(2, 3, 4));
    ExpectVec(Matrix::GetLossyScale(Matrix::TRS(Vec3(0), r, Vec3(-2, 3, 4))), Vec3(-2, 3, 4));
    // The mirror on y comes back on x. The determinant is -24 here as in the line above, and its
    // sign does not say which axis was mirrored.
    ExpectVec(Matrix::GetLossyScale(Matrix::TRS(Vec3(0), r, Vec3(2, -3, 4))), Vec3(-2, 3, 4));
    // Squashed flat is not mirrored.
    ExpectVec(Matrix::GetLossyScale(Matrix::TRS(Vec3(0), r, Vec3(2, 0, 4))), Vec3(2, 0, 4));
}

TEST(Rect, CentreAndNormalizedPointsAwayFromTheOrigin) {
    Rect r(10, 20, 30, 40);
    // Moving the centre keeps the size, so the minimum becomes (0 - 30 / 2, 0 - 40 / 2).
    r.SetCenter(Vec2(0, 0));
    EXPECT_EQ(r, Rect(-15, -20, 30, 40));
    struct Case {
        Vec2 normalized, point;
    };
    const Rect box(10, 20, 30, 40);
    // The last case works out as 10 + 0.5 * 30 = 25 and 20 + 0.25 * 40 = 30, and must convert back
    // exactly.
    for (Case c : {Case{{0, 0}, {10, 20}}, Case{{1, 1}, {40, 60}}, Case{{0.5f, 0.25f}, {25, 30}}}) {
        EXPECT_EQ(box.NormalizedToPoint(c.normalized), c.point) << c.point.x;
        EXPECT_EQ(box.PointToNormalized(c.point), c.normalized) << c.point.x;
    }
    // Unclamped this would be (-1/3, 2).
    EXPECT_EQ(box.PointToNormalized(Vec2(0, 100)), Vec2(0, 1));  // clamped
    // The top and right edges are outside, and rects that only touch them do not overlap.
    EXPECT_FALSE(box.Contains(Vec2(20, 60)));
    EXPECT_TRUE(box.Contains(Vec2(39.9f, 59.9f)));
    EXPECT_FALSE(box.Overlaps(Rect(15, 60, 5, 5)));
    EXPECT_TRUE(box.Overlaps(Rect(15, 59, 5, 5)));
}

TEST(Rect, IntegerRectContainsItsCellsOnly) {
    const RectInt r{2, 3, 4, 2};
    struct Case {
        Vec2i p;
        bool inside;
    };
    // The rect covers cells x 2..5 and y 3..4. The outside cases lie one cell past each of its
    // four sides.
    for (Case c : {Case{{2, 3}, true}, Case{{5, 4}, true}, Case{{6, 3}, false}, Case{{2, 5}, false},
                   Case{{1, 3}, false}, Case{{2, 2}, false}})
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(RectInt{}.Contains(Vec2i(0, 0)));  // empty by default
    EXPECT_TRUE(RectInt{} == (RectInt{0, 0, 0, 0}));
    EXPECT_FALSE(r == (RectInt{2, 3, 4, 3}));
}

// A plane away from the origin, and points on it: on the plane is the back side, for both points alike.
TEST(Plane, ThreePointsAwayFromTheOriginAndPointsOnThePlane) {
    const Plane p(Vec3(1, 3, 1), Vec3(1, 3, 2), Vec3(2, 3, 1));  // y = 3, clockwise seen from above
    ExpectVec(p.normal, Vector3::Up());
    EXPECT_NEAR(p.distance, -3.f, 1e-6f);
    struct Case {
        Vec3 a, b;
        bool sameSide;
    };
    for (Case c : {Case{{0, 4, 0}, {9, 5, -2}, true}, Case{{0, 1, 0}, {9, 2, -2}, true},
                   Case{{0, 4, 0}, {0, 2, 0}, false}, Case{{5, 3, 5}, {0, 1, 0}, true},
                   Case{{0, 1, 0}, {5, 3, 5}, true}, Case{{5, 3, 5}, {0, 4, 0}, false}}) {
        EXPECT_EQ(p.SameSide(c.a, c.b), c.sameSide) << c.a.y << " " << c.b.y;
    }
    EXPECT_FALSE(p.GetSide(Vec3(7, 3, -1)));
    // Flipping keeps the plane at y = 3 but makes the space below it the front.
    EXPECT_TRUE(p.Flipped().GetSide(Vec3(0, 2, 0)));
    float enter = -1.f;
    EXPECT_FALSE(p.Raycast(Ray(Vec3(4, 3, 4), Vector3::Down()), enter));  // starting on it
    EXPECT_EQ(enter, 0.f);
}

TEST(Bounds, SizeGrowthAndTouchingBoxes) {
    Bounds b(Vec3(1, 2, 3), Vec3(2, 4, 6));
    EXPECT_EQ(b.Size(), Vec3(2, 4, 6));
    // Resizing keeps the centre: (1, 2, 3) - (2, 2, 2) = (-1, 0, 1).
    b.SetSize(Vec3(4, 4, 4));
    EXPECT_EQ(b.Min(), Vec3(-1, 0, 1));
    // The amount is added to the full size, so each face moves by half of it: 4 + 2 = 6.
    b.Expand(2.f);
    EXPECT_EQ(b.Size(), Vec3(6, 6, 6));
    b.Expand(Vec3(0, 2, 0));
    EXPECT_EQ(b.Size(), Vec3(6, 8, 6));
    EXPECT_EQ(b.center, Vec3(1, 2, 3));

    Bounds grown(Vec3(0), Vec3(2));
    grown.Encapsulate(Bounds(Vec3(5, -4, 0), Vec3(2, 2, 2)));  // reaches out on +x and -y
    EXPECT_EQ(grown.Min(), Vec3(-1, -5, -1));
    EXPECT_EQ(grown.Max(), Vec3(6, 1, 1));
    // The added box spans x 4..6 and y -5..-3. The union is x -1..6, y -5..1, z -1..1, hence
    // centre (2.5, -2, 0) and size (7, 6, 2).
    EXPECT_TRUE(grown == Bounds(Vec3(2.5f, -2, 0), Vec3(7, 6, 2)));
    EXPECT_FALSE(grown == Bounds(Vec3(2.5f, -2, 0), Vec3(7, 6, 3)));

    // Faces touch on every axis, from either side: still intersecting, and the faces are inside.
    const Bounds unit(Vec3(0), Vec3(2));
    for (const Vec3& offset :
         {Vec3(2, 0, 0), Vec3(-2, 0, 0), Vec3(0, 2, 0), Vec3(0, -2, 0), Vec3(0, 0, 2), Vec3(0, 0, -2)}) {
        EXPECT_TRUE(unit.Intersects(Bounds(offset, Vec3(2)))) << offset.x << offset.y << offset.z;
        EXPECT_TRUE(unit.Contains(offset * 0.5f)) << offset.x << offset.y << offset.z;
        // An offset of 2.02 leaves a gap of 0.02 between the faces.
        EXPECT_FALSE(unit.Intersects(Bounds(offset * 1.01f, Vec3(2))));
    }
}
