/*
 * Measures collider shapes from outside, by closest points and by the distance a ray travels
 * before it hits. Each test places a collider, edits its transform or its fields, and compares the
 * result with a value worked out from size and scale. Edits reach the physics shapes only at a
 * sync, so HitDistance syncs before it casts.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Compares within a tolerance, since the shape calculations round.
bool Near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    return Vector3::Approximately(a, b, tol);
}

// Distance from `from` along `dir` to the collider's surface, or -1 on a miss.
float HitDistance(const Collider* c, Vec3 from, Vec3 dir) {
    // Callers change scale, radius or height just before measuring; without this the ray would
    // meet the old shape.
    Physics::SyncTransforms();
    RaycastHit hit;
    return c->Raycast(Ray(from, dir), hit, 100.f) ? hit.distance : -1.f;
}

class ColliderTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(ColliderTest, ClosestPointLiesOnTheSurfaceOrIsThePointItselfInside) {
    auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    auto* box = GameObject::Create("Box")->AddComponent<BoxCollider>();
    box->GetTransform()->SetPosition(Vec3(10, 0, 0));
    box->size = Vec3(2, 2, 2);
    Physics::SyncTransforms();
    struct Case {
        const Collider* collider;
        Vec3 query, expected;
    };
    // The ball has radius 0.5 at the origin. The box is 2 wide around x = 10, so its faces stand
    // at x = 11 and y = 1.
    const Case cases[] = {
        {ball, Vec3(3, 0, 0), Vec3(0.5f, 0, 0)},     {ball, Vec3(0, -4, 0), Vec3(0, -0.5f, 0)},
        {ball, Vec3(0.1f, 0, 0), Vec3(0.1f, 0, 0)},  // inside
        {box, Vec3(10, 5, 0), Vec3(10, 1, 0)},       {box, Vec3(14, 0.5f, 0), Vec3(11, 0.5f, 0)},
        {box, Vec3(10.2f, 0, 0), Vec3(10.2f, 0, 0)},
    };
    for (const Case& c : cases) {
        const Vec3 p = c.collider->ClosestPoint(c.query);
        EXPECT_TRUE(Near(p, c.expected)) << c.query.x << "," << c.query.y << " gave " << p.x << "," << p.y;
    }
}

TEST_F(ColliderTest, SphereGrowsWithTheObjectAndWithItsRadius) {
    auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    // Radius 0.5 x 2 = 1, so the ray from 10 away travels 9. With radius 1 the surface moves out
    // to 2 and the ray travels 8.
    ball->GetTransform()->SetLocalScale(Vec3(2, 1, 1));  // the largest axis scales the radius
    EXPECT_NEAR(HitDistance(ball, Vec3(-10, 0, 0), Vec3(1, 0, 0)), 9.f, 5e-3f);
    ball->radius = 1.f;
    EXPECT_NEAR(HitDistance(ball, Vec3(-10, 0, 0), Vec3(1, 0, 0)), 8.f, 5e-3f);
}

TEST_F(ColliderTest, CapsuleTakesItsRadiusAcrossAndItsLengthAlongTheScale) {
    auto* capsule = GameObject::Create("Pill")->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4.f;
    capsule->GetTransform()->SetLocalScale(Vec3(3, 2, 1));
    // Radius 0.5 x 3 = 1.5 across; 4 x 2 = 8 end to end along Y.
    EXPECT_NEAR(HitDistance(capsule, Vec3(-10, 0, 0), Vec3(1, 0, 0)), 8.5f, 5e-3f);
    // Half of 8 puts the top at y = 4, so 10 - 4 = 6. Height 6 gives 12 end to end, a top at 6 and
    // a distance of 4.
    EXPECT_NEAR(HitDistance(capsule, Vec3(0, 10, 0), Vec3(0, -1, 0)), 6.f, 5e-3f);
    capsule->height = 6.f;  // a changed field reshapes it at the next sync
    EXPECT_NEAR(HitDistance(capsule, Vec3(0, 10, 0), Vec3(0, -1, 0)), 4.f, 5e-3f);
    // Across X, the larger of the Y and Z scales counts. The end stands at 9, so 20 - 9 = 11, and
    // the side at 1, so 10 - 1 = 9.
    capsule->direction = 0;  // along X now: 6 x 3 = 18 end to end, 0.5 x 2 = 1 across
    EXPECT_NEAR(HitDistance(capsule, Vec3(-20, 0, 0), Vec3(1, 0, 0)), 11.f, 5e-3f);
    EXPECT_NEAR(HitDistance(capsule, Vec3(0, 10, 0), Vec3(0, -1, 0)), 9.f, 5e-3f);
}

}  // namespace
