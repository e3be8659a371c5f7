// A sculpted mesh collider of about 20,000 vertices: catching up after a brush-sized patch moved, by refit
// against a full rebuild, and ray casts against the tree.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics/MeshShape.h"

using namespace engine;

namespace {

// Counts cells along a side, not vertices; a row of vertices has one more.
constexpr int kGrid = 141;  // 142 x 142 = 20,164 vertices, 39,762 triangles

struct Surface {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    Surface() {
        for (int z = 0; z <= kGrid; ++z)
            for (int x = 0; x <= kGrid; ++x)
                positions.push_back(Vec3(x, 0.3f * std::sin(0.2f * x) * std::cos(0.15f * z), z));
        uint32_t row = kGrid + 1;
        for (uint32_t z = 0; z < kGrid; ++z)
            for (uint32_t x = 0; x < kGrid; ++x) {
                // The first corner of the cell; a + row is its neighbour in z. For x = 0, z = 1 it
                // is 142, giving triangles (142, 284, 143) and (143, 284, 285), which share an
                // edge and the same winding.
                uint32_t a = z * row + x;
                indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
            }
    }
    // A brush dab: raise the vertices within 4 units of a point (about 50 vertices).
    void Dab(float cx, float cz, float amount) {
        // Distance is measured in the ground plane only, ignoring height. The lift falls off
        // linearly: the full amount at the centre, half at 2 units, nothing from 4 on. Every
        // vertex is tested, so the cost depends on the whole grid and not on the patch.
        for (Vec3& p : positions) {
            float d = std::hypot(p.x - cx, p.z - cz);
            if (d < 4.f) p.y += amount * (1.f - d / 4.f);
        }
    }
};

void BM_MeshCollider_RefitAfterBrushPatch(benchmark::State& state) {
    Surface s;
    MeshShape shape;
    shape.Build(s.positions, s.indices);
    // Set far above the expected number of iterations, so that the loop keeps measuring refits.
    shape.SetMaxRefits(1 << 30);
    int i = 0;
    for (auto _ : state) {
        // The sign alternates, so each pair of dabs cancels out and the surface does not drift
        // however long the run is. The dab is timed here and in the rebuild benchmark alike, so
        // the two figures stay comparable.
        s.Dab(70.f, 70.f, (i++ & 1) ? 0.05f : -0.05f);
        benchmark::DoNotOptimize(shape.SetPositions(s.positions));
    }
}
BENCHMARK(BM_MeshCollider_RefitAfterBrushPatch)->Unit(benchmark::kMicrosecond);

void BM_MeshCollider_FullRebuild(benchmark::State& state) {
    Surface s;
    MeshShape shape;
    int i = 0;
    for (auto _ : state) {
        s.Dab(70.f, 70.f, (i++ & 1) ? 0.05f : -0.05f);
        benchmark::DoNotOptimize(shape.Build(s.positions, s.indices));
    }
}
BENCHMARK(BM_MeshCollider_FullRebuild)->Unit(benchmark::kMicrosecond);

// Collects the nearest triangle of one ray; -1 means that no triangle was hit.
struct NearestTriangle : btCollisionWorld::RayResultCallback {
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // Bullet compares later candidates with this fraction. Narrowing it here, and returning
        // the same value, means that farther triangles are rejected and the last one accepted is
        // the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// One body serves both variants, so the rays are the same and only the history of the tree
// differs: freshly built, or refitted 200 times without a rebuild call in between.
template <bool kAfterRefits>
void BM_MeshCollider_Raycast(benchmark::State& state) {
    Surface s;
    MeshShape shape;
    shape.Build(s.positions, s.indices);
    if (kAfterRefits) {
        shape.SetMaxRefits(1 << 30);
        for (int k = 0; k < 200; ++k) {
            // Spreads the dabs over centres from 20 to 119, so their 4-unit radius stays inside
            // the grid. For k = 1 the centre is (57, 73).
            s.Dab(static_cast<float>(20 + (k * 37) % 100), static_cast<float>(20 + (k * 53) % 100), 0.2f);
            shape.SetPositions(s.positions);
        }
    }
    // The object keeps only a pointer to the collision shape, so shape must outlive it.
    btCollisionObject obj;
    obj.setCollisionShape(shape.GetShape());
    btTransform id = btTransform::getIdentity();
    int i = 0, hits = 0;
    for (auto _ : state) {
        float x = 1.f + static_cast<float>((i * 7919) % 13900) / 100.f;
        float z = 1.f + static_cast<float>((i * 104729) % 13900) / 100.f;
        ++i;
        // Each ray drops 40 units at a slight slant, passing y = 0 halfway, 1.5 further in x and 1
        // less in z than its start.
        btTransform from(btQuaternion::getIdentity(), btVector3(x, 20, z));
        btTransform to(btQuaternion::getIdentity(), btVector3(x + 3, -20, z - 2));
        // A new callback for each ray: a closest fraction left from the previous one would hide
        // valid hits.
        NearestTriangle cb;
        btCollisionWorld::rayTestSingle(from, to, &obj, shape.GetShape(), id, cb);
        hits += cb.triangle >= 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_MeshCollider_Raycast<false>)
    ->Name("BM_MeshCollider_Raycast_FreshTree")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshCollider_Raycast<true>)
    ->Name("BM_MeshCollider_Raycast_After200Refits")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
