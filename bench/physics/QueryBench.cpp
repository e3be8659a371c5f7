// Scene queries through the physics world with a scene's worth of colliders: what the painting step pays
// per ray (50 a second) and per sphere cast.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

void BM_Physics_RaycastAmongColliders(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("prop");
        // Lays the boxes out in rows of 50, two units apart: number 53 goes to (6, 0, 2).
        go->GetTransform()->SetPosition(
            Vec3(static_cast<float>(i % 50) * 2.f, 0, static_cast<float>(i / 50) * 2.f));
        go->AddComponent<BoxCollider>();
    }
    // Done once, after the last position is set and before the loop, so this call is not counted
    // in the cost per ray.
    Physics::SyncTransforms();
    int i = 0, hits = 0;
    for (auto _ : state) {
        float x = static_cast<float>((i * 37) % 100);
        // The range follows the number of rows. With 100 boxes the rows lie at z = 0 and 2 while
        // rays start at z from 0 to 5, so some are aimed past the last row.
        float z = static_cast<float>((i * 53) % (2 * (count / 50 + 1)));
        ++i;
        RaycastHit hit;
        hits += Physics::Raycast(Ray(Vec3(x, 10, z), Vec3(0, -1, 0)), hit, 100.f);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Physics_RaycastAmongColliders)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Physics_SphereCastNonAlloc(benchmark::State& state) {
    World world;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("bit");
        // Fills a block of 10 x 5 x 10 at unit spacing, with x changing fastest, then z, then y:
        // number 234 goes to (4, 2, 3).
        go->GetTransform()->SetPosition(
            Vec3(static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)));
        go->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    RaycastHit buffer[128];
    int n = 0;
    for (auto _ : state) {
        // The sweep runs along the row at y = 2, z = 5, from x = -5 to 15. The radii add up to
        // 0.8, less than the spacing of 1, so it meets the 10 spheres of that row and the buffer
        // has ample room.
        n += Physics::SphereCastNonAlloc(Vec3(-5, 2, 5), 0.5f, Vec3(1, 0, 0), buffer, 20.f);
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_Physics_SphereCastNonAlloc)->Unit(benchmark::kMicrosecond);

}  // namespace
