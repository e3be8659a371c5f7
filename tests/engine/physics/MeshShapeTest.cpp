#include "engine/physics/MeshShape.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/LayerMask.h"

using namespace engine;

namespace {

struct Grid {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
};

// n x n quads over [0, n] in x and z, at height 0.
Grid MakeGrid(int n) {
    Grid g;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            g.positions.push_back(Vec3(x, 0, z));
    uint32_t row = static_cast<uint32_t>(n + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
            uint32_t a = z * row + x;
            g.indices.insert(g.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    return g;
}

struct Hit {
    bool hit = false;
    int triangle = -1;
    float fraction = 1.f;
};

struct TriangleCallback : btCollisionWorld::RayResultCallback {
    Hit result;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        result.hit = true;
        result.fraction = r.m_hitFraction;
        result.triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

Hit CastDown(MeshShape& shape, float x, float z) {
    btCollisionObject obj;
    obj.setCollisionShape(shape.GetShape());
    btTransform id;
    id.setIdentity();
    btTransform from(btQuaternion::getIdentity(), btVector3(x, 10, z));
    btTransform to(btQuaternion::getIdentity(), btVector3(x, -10, z));
    TriangleCallback cb;
    btCollisionWorld::rayTestSingle(from, to, &obj, shape.GetShape(), id, cb);
    return cb.result;
}

// Raises the vertices within radius of (cx, cz) into a bump of the given height.
void Bump(std::vector<Vec3>& p, float cx, float cz, float radius, float height) {
    for (Vec3& v : p) {
        float d = std::hypot(v.x - cx, v.z - cz);
        if (d < radius) v.y += height * (1.f - d / radius);
    }
}

void ExpectSameHits(MeshShape& a, MeshShape& b, int n) {
    int hits = 0;
    for (float z = 0.13f; z < static_cast<float>(n); z += 0.37f) {
        for (float x = 0.07f; x < static_cast<float>(n); x += 0.41f) {
            // A ray along a shared edge may report either neighbour: keep clear of the edges.
            auto nearInteger = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
            if (nearInteger(x) || nearInteger(z) || nearInteger(x + z)) continue;
            Hit ha = CastDown(a, x, z), hb = CastDown(b, x, z);
            ASSERT_EQ(ha.hit, hb.hit) << x << "," << z;
            ASSERT_EQ(ha.triangle, hb.triangle) << x << "," << z;
            ASSERT_NEAR(ha.fraction, hb.fraction, 1e-6f);
            hits += ha.hit;
        }
    }
    EXPECT_GT(hits, 0);
}

}  // namespace

TEST(MeshShape, TriangleIndexIsTheIndexListPositionOverThree) {
    Grid g = MakeGrid(4);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    // Quad (x=2, z=1) holds triangles 2 * (1 * 4 + 2) and the one after it.
    Hit h = CastDown(shape, 2.2f, 1.2f);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.triangle, 12);
    h = CastDown(shape, 2.8f, 1.8f);
    EXPECT_EQ(h.triangle, 13);
    EXPECT_NEAR(h.fraction, 0.5f, 1e-6f);
}

TEST(MeshShape, RefitGivesTheHitsOfARebuild) {
    const int n = 40;
    Grid g = MakeGrid(n);
    MeshShape refitted;
    ASSERT_TRUE(refitted.Build(g.positions, g.indices));
    // Several brush-sized strokes, each refitted in place.
    const float strokes[][4] = {{10, 10, 3, 2}, {12, 11, 3, 1.5f}, {30, 25, 4, -1}, {20, 20, 2, 3}};
    for (const auto& s : strokes) {
        Bump(g.positions, s[0], s[1], s[2], s[3]);
        EXPECT_EQ(refitted.SetPositions(g.positions), MeshShape::Update::Refit);
        MeshShape fresh;
        ASSERT_TRUE(fresh.Build(g.positions, g.indices));
        ExpectSameHits(refitted, fresh, n);
    }
    EXPECT_EQ(refitted.BuildCount(), 1);
    EXPECT_EQ(refitted.RefitsSinceBuild(), 4);
    // The raised bump is hit where it now stands (a ray below the old surface level misses it).
    Hit top = CastDown(refitted, 20.f, 20.f);
    ASSERT_TRUE(top.hit);
    EXPECT_LT(top.fraction, 0.5f);
    // Nothing moved: nothing to do.
    EXPECT_EQ(refitted.SetPositions(g.positions), MeshShape::Update::None);
}

TEST(MeshShape, MovingPastThePaddingRebuilds) {
    Grid g = MakeGrid(8);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    Bump(g.positions, 4, 4, 2, 50.f);  // far above the padded box
    EXPECT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Rebuild);
    EXPECT_EQ(shape.BuildCount(), 2);
    MeshShape fresh;
    ASSERT_TRUE(fresh.Build(g.positions, g.indices));
    ExpectSameHits(shape, fresh, 8);
}

TEST(MeshShape, HintedRangeAndRefitLimit) {
    Grid g = MakeGrid(8);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    shape.SetMaxRefits(2);
    g.positions[10].y += 0.5f;
    // A hint that leaves out the changed vertex sees no change.
    EXPECT_EQ(shape.SetPositions(g.positions, 20, 5), MeshShape::Update::None);
    EXPECT_EQ(shape.SetPositions(g.positions, 8, 4), MeshShape::Update::Refit);
    g.positions[11].y += 0.5f;
    EXPECT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit);
    g.positions[12].y += 0.5f;
    EXPECT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Rebuild);
    EXPECT_EQ(shape.RefitsSinceBuild(), 0);
}

TEST(MeshShape, RejectsBadMeshes) {
    MeshShape shape;
    std::vector<Vec3> p = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    std::vector<uint32_t> bad = {0, 1, 3};
    EXPECT_FALSE(shape.Build(p, bad));
    EXPECT_FALSE(shape.Build(p, {}));
    EXPECT_FALSE(shape.IsValid());
    EXPECT_EQ(shape.SetPositions(p), MeshShape::Update::None);
}

TEST(LayerMask, NamesAndMasks) {
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Broken"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Broken"));
    ASSERT_TRUE(LayerMask::SetLayerName(31, "Last"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nope"));
    EXPECT_EQ(LayerMask::NameToLayer("Broken"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Broken");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask("Broken"), 1 << 9);
    EXPECT_EQ(LayerMask::GetMask("Default", "Broken", "Unknown"), (1 << 9) | 1);
    EXPECT_EQ(static_cast<uint32_t>(LayerMask::GetMask("Last")), 1u << 31);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Broken")).Contains(9));
    EXPECT_FALSE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(2));
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Broken"), -1);
}
