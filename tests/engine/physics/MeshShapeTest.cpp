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

Hit Cast(MeshShape& shape, Vec3 a, Vec3 b) {
    btCollisionObject obj;
    obj.setCollisionShape(shape.GetShape());
    btTransform id;
    id.setIdentity();
    btTransform from(btQuaternion::getIdentity(), btVector3(a.x, a.y, a.z));
    btTransform to(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z));
    TriangleCallback cb;
    btCollisionWorld::rayTestSingle(from, to, &obj, shape.GetShape(), id, cb);
    return cb.result;
}

Hit CastDown(MeshShape& shape, float x, float z) {
    return Cast(shape, Vec3(x, 10, z), Vec3(x, -10, z));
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

// The quantized box is closed: a vertex on any of its faces is still inside it and refits; past a face the
// tree is rebuilt, and the shape is hit where the vertex now is either way.
TEST(MeshShape, AVertexOnAFaceOfThePaddedBoxRefitsAndOnePastItRebuilds) {
    const Grid base = MakeGrid(4);
    MeshShape probe;
    ASSERT_TRUE(probe.Build(base.positions, base.indices));
    const Vec3 lo = probe.QuantizationMin(), hi = probe.QuantizationMax();
    const size_t centre = 12;  // (2, 0, 2)
    struct Face {
        int axis;
        bool max;
    };
    const Face faces[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};
    for (const Face& f : faces) {
        for (bool beyond : {false, true}) {
            Grid g = base;
            MeshShape shape;
            ASSERT_TRUE(shape.Build(g.positions, g.indices));
            float edge = f.max ? hi[f.axis] : lo[f.axis];
            float step = f.max ? 1e-3f : -1e-3f;
            g.positions[centre][f.axis] = beyond ? edge + step : edge;
            EXPECT_EQ(shape.SetPositions(g.positions),
                      beyond ? MeshShape::Update::Rebuild : MeshShape::Update::Refit)
                << "axis " << f.axis << (f.max ? " max" : " min") << (beyond ? " beyond" : " on the face");
        }
    }
    // Raised to the top face: the peak is hit there.
    Grid g = base;
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    g.positions[centre].y = hi.y;
    ASSERT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit);
    Hit peak = CastDown(shape, 2.01f, 2.01f);
    ASSERT_TRUE(peak.hit);
    EXPECT_NEAR(10.f - 20.f * peak.fraction, hi.y, 0.05f);
}

// A ray that never crosses where the surface was only finds the moved triangles through a refitted tree.
TEST(MeshShape, RefitMovesTheTreeWithTheSurface) {
    Grid g = MakeGrid(16);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    Bump(g.positions, 8, 8, 3, 3.f);
    ASSERT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit);
    MeshShape fresh;
    ASSERT_TRUE(fresh.Build(g.positions, g.indices));
    ASSERT_TRUE(Cast(fresh, Vec3(-5, 1.5f, 8.1f), Vec3(20, 1.5f, 8.1f)).hit) << "fresh";
    // Level with the bump's flank, well above the old flat surface.
    Hit side = Cast(shape, Vec3(-5, 1.5f, 8.1f), Vec3(20, 1.5f, 8.1f));
    ASSERT_TRUE(side.hit);
    EXPECT_NEAR(-5.f + 25.f * side.fraction, 8.f - 1.5f, 0.25f);
}

// The room to grow is a quarter of the mesh's own size, wherever the mesh stands.
TEST(MeshShape, PaddingFollowsTheMeshSizeNotItsPlace) {
    for (Vec3 offset : {Vec3(0.f), Vec3(1000.f, -400.f, 250.f)}) {
        Grid g = MakeGrid(4);  // 4 wide: a quarter is 1
        for (Vec3& p : g.positions)
            p += offset;
        for (float rise : {0.5f, 2.f}) {
            Grid moved = g;
            MeshShape shape;
            ASSERT_TRUE(shape.Build(moved.positions, moved.indices));
            moved.positions[12].y += rise;
            EXPECT_EQ(shape.SetPositions(moved.positions),
                      rise < 1.f ? MeshShape::Update::Refit : MeshShape::Update::Rebuild)
                << "offset " << offset.x << ", rise " << rise;
        }
    }
}

TEST(MeshShape, HintRangeEdges) {
    Grid g = MakeGrid(4);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    g.positions[0].y += 0.5f;
    EXPECT_EQ(shape.SetPositions(g.positions, 3, 0), MeshShape::Update::None);  // an empty hint sees nothing
    EXPECT_EQ(shape.SetPositions(g.positions, 0, 1),
              MeshShape::Update::Refit);  // the first vertex is in range
}

TEST(MeshShape, OneTriangleBuildsAndAFailedBuildLeavesNothingBehind) {
    MeshShape shape;
    std::vector<Vec3> p = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(shape.Build(p, std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(shape.TriangleCount(), 1);
    EXPECT_TRUE(CastDown(shape, 0.2f, 0.2f).hit);
    EXPECT_FALSE(shape.Build(p, std::vector<uint32_t>{0, 2, 5}));
    EXPECT_FALSE(shape.IsValid());
    EXPECT_EQ(shape.TriangleCount(), 0);
    EXPECT_TRUE(shape.Positions().empty());
}

TEST(MeshShape, ManyRefitsNeverRebuildInPlaceButAskForAFreshTree) {
    const int n = 16;
    Grid g = MakeGrid(n);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    for (int i = 0; i < MeshShape::kWornRefits + 20; ++i) {
        g.positions[(i * 7) % g.positions.size()].y += 0.01f;
        ASSERT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit) << i;
        EXPECT_EQ(shape.NeedsRebuild(), i + 1 >= MeshShape::kWornRefits) << i;
    }
    EXPECT_EQ(shape.BuildCount(), 1);
    // Built off the thread; strokes made meanwhile land in the new tree too.
    shape.StartRebuild();
    EXPECT_TRUE(shape.RebuildPending());
    EXPECT_FALSE(shape.NeedsRebuild());
    shape.StartRebuild();  // one at a time
    Bump(g.positions, 5, 6, 3, 2.f);
    EXPECT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit);
    EXPECT_TRUE(shape.Poll(true));
    EXPECT_FALSE(shape.RebuildPending());
    EXPECT_FALSE(shape.Poll(true));
    EXPECT_EQ(shape.BuildCount(), 2);
    EXPECT_EQ(shape.RefitsSinceBuild(), 0);
    EXPECT_EQ(shape.Positions(), g.positions);
    MeshShape fresh;
    ASSERT_TRUE(fresh.Build(g.positions, g.indices));
    ExpectSameHits(shape, fresh, n);
    // And it keeps refitting exactly afterwards.
    Bump(g.positions, 12, 3, 2, -1.f);
    EXPECT_EQ(shape.SetPositions(g.positions), MeshShape::Update::Refit);
    MeshShape fresh2;
    ASSERT_TRUE(fresh2.Build(g.positions, g.indices));
    ExpectSameHits(shape, fresh2, n);
}

TEST(MeshShape, RefitComparesOnlyTheGivenRuns) {
    const int n = 12;
    Grid g = MakeGrid(n);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    Bump(g.positions, 3, 3, 1.5f, 1.f);   // around vertex rows 1..4
    Bump(g.positions, 9, 9, 1.5f, -1.f);  // around rows 7..10
    const int row = n + 1;
    // Runs that miss the edits see nothing; runs over both edits refit both like a rebuild.
    const std::vector<VertexRange> miss = {{0, 3}, {6 * row, row}};
    EXPECT_EQ(shape.SetPositions(g.positions, miss), MeshShape::Update::None);
    const std::vector<VertexRange> both = {{row, 4 * row}, {7 * row, 4 * row}};
    EXPECT_EQ(shape.SetPositions(g.positions, both), MeshShape::Update::Refit);
    MeshShape fresh;
    ASSERT_TRUE(fresh.Build(g.positions, g.indices));
    ExpectSameHits(shape, fresh, n);
}

TEST(MeshShape, PollingNeverWaitsForTheWorker) {
    // Big enough that its build takes far longer than a look at the worker.
    const int n = 200;
    Grid g = MakeGrid(n);
    MeshShape shape;
    ASSERT_TRUE(shape.Build(g.positions, g.indices));
    shape.StartRebuild();
    EXPECT_FALSE(shape.Poll());
    EXPECT_EQ(shape.BuildCount(), 1);
    EXPECT_TRUE(shape.Poll(true));
    EXPECT_EQ(shape.BuildCount(), 2);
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
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::LayerToName(31), "Last");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask("Broken"), 1 << 9);
    EXPECT_EQ(LayerMask::GetMask("Default", "Broken", "Unknown"), (1 << 9) | 1);
    EXPECT_EQ(static_cast<uint32_t>(LayerMask::GetMask("Last")), 1u << 31);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Broken")).Contains(9));
    EXPECT_FALSE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(2));
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Broken"), -1);
}
