// One brush dab on a 1024 x 1024 paint texture of a sphere mesh: through the texel map's tree (what the
// game does) against the naive pass over every mapped texel, in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/paint/PaintOps.h"
#include "engine/paint/TexelSurfaceMap.h"

using namespace engine;

namespace {

struct SphereMesh {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
};

SphereMesh MakeSphere(int rings, int segments) {
    SphereMesh m;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = v * std::numbers::pi_v<float>;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.f * std::numbers::pi_v<float>;
            m.positions.push_back(
                Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)));
            m.uvs.push_back({u, v});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

struct Fixture {
    SphereMesh mesh = MakeSphere(64, 128);  // ~8k vertices, 16k triangles
    TexelSurfaceMap map;
    std::vector<Color32> pixels = std::vector<Color32>(1024 * 1024, Color32(255, 255, 255, 0));
    ChannelCounts channels;
    ChangeCounts changes;
    PaintBrush brush;
    Fixture() {
        map.Build(mesh.positions, mesh.uvs, mesh.indices, 1024, 1024, 2);
        channels.Recount(pixels);
        changes.Recount(pixels);
        brush.radius = 0.08f;  // a brush a few percent of the piece across
        brush.hardness = 0.5f;
        brush.opacity = 0.5f;
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

Vec3 DabCentre(int64_t i) {
    // Walk round the equator so every dab lands on fresh texels and the colour keeps changing.
    float a = static_cast<float>(i % 628) * 0.01f;
    return Vec3(std::cos(a), 0.1f, std::sin(a));
}

void BM_PaintDab_TexelMap(benchmark::State& state) {
    Fixture& f = Shared();
    PaintCounter* counters[] = {&f.channels, &f.changes};
    int64_t i = 0, touched = 0;
    for (auto _ : state) {
        f.brush.color = Color((i & 1) ? 1.f : 0.f, 0.f, 0.f, 1.f);
        DabResult r =
            PaintDab(f.map, f.mesh.positions, Mat4(1.f), DabCentre(i++), f.brush, f.pixels, counters);
        touched += r.touched;
        benchmark::DoNotOptimize(r);
    }
    state.counters["texels/dab"] = benchmark::Counter(static_cast<double>(touched) / static_cast<double>(i));
}
BENCHMARK(BM_PaintDab_TexelMap)->Unit(benchmark::kMicrosecond);

void BM_PaintDab_FullTexturePass(benchmark::State& state) {
    Fixture& f = Shared();
    PaintCounter* counters[] = {&f.channels, &f.changes};
    int64_t i = 0;
    for (auto _ : state) {
        f.brush.color = Color((i & 1) ? 1.f : 0.f, 0.f, 0.f, 1.f);
        DabResult r =
            PaintDabFullPass(f.map, f.mesh.positions, Mat4(1.f), DabCentre(i++), f.brush, f.pixels, counters);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_PaintDab_FullTexturePass)->Unit(benchmark::kMicrosecond);

// The one-off cost of baking the map (activation, or after the UVs or the topology changed).
void BM_TexelMapBake(benchmark::State& state) {
    SphereMesh mesh = MakeSphere(64, 128);
    for (auto _ : state) {
        TexelSurfaceMap map;
        map.Build(mesh.positions, mesh.uvs, mesh.indices, 1024, 1024, 2);
        benchmark::DoNotOptimize(map.RunCount());
    }
}
BENCHMARK(BM_TexelMapBake)->Unit(benchmark::kMillisecond);

// Catching up after a sculpt stroke moved the geometry (same UVs): refit only.
void BM_TexelMapRefit(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        f.map.Refit(f.mesh.positions);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TexelMapRefit)->Unit(benchmark::kMicrosecond);

}  // namespace
