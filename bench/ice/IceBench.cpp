// The ice steps' hot spots beside their naive forms: the breaking cascade on 200 chunks (worklist against
// recursion over all chunks; target at most 1 ms), the cutting line's chaining (adjacency map against a
// linear search per step), and a polishing frame's painted count (kept as texels change against a recount
// of the whole layer).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "steps/sculpting/ice/IceBrokenControl.h"
#include "steps/sculpting/ice/IceBrokenPieceFlag.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"

using namespace engine;

namespace {

// A slab of 200 chunks 0.14 apart, one deep: every chunk has at most eight neighbours, so one break
// brings down the whole slab.
struct Slab {
    World world;
    std::vector<IceBrokenControl*> chunks;
    Slab() {
        auto* flag = GameObject::Create("Chunks")->AddComponent<IceBrokenPieceFlag>();
        for (int i = 0; i < 200; ++i) {
            GameObject* c = GameObject::Create("Chunk", flag->GetTransform());
            c->GetTransform()->SetPosition(
                Vec3(static_cast<float>(i % 20) * 0.14f, static_cast<float>(i / 20) * 0.14f, 0));
            chunks.push_back(c->AddComponent<IceBrokenControl>());
        }
        flag->GeneratorBrokenControllerNeighboorData();
    }
};

void BM_BreakCascade(benchmark::State& state) {
    const bool naive = state.range(0) != 0;
    int broken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto slab = std::make_unique<Slab>();
        state.ResumeTiming();
        broken = naive ? IceBrokenControl::BreakCascadeRecursive(slab->chunks[0], slab->chunks)
                       : IceBrokenControl::BreakCascade(slab->chunks[0], slab->chunks);
        state.PauseTiming();
        slab.reset();
        state.ResumeTiming();
    }
    state.counters["broken"] = broken;
    state.SetLabel(naive ? "recursion over all chunks" : "worklist");
}

// The outline of an n-gon fan, with its edges shuffled so a chain has to search for every next edge.
std::vector<IceLineRendererTool::Edge> Outline(int n) {
    std::vector<int> tris;
    for (int i = 0; i < n; ++i)
        tris.insert(tris.end(), {0, 1 + (i * 7919) % n, 1 + ((i * 7919) % n + 1) % n});
    return IceLineRendererTool::TrianglesEdgeAnalysis1(tris);
}

void BM_ChainOutline(benchmark::State& state) {
    const bool naive = state.range(1) != 0;
    const auto edges = Outline(static_cast<int>(state.range(0)));
    size_t points = 0;
    for (auto _ : state) {
        const auto chains =
            naive ? IceLineRendererTool::SpliteLinesLinear(edges) : IceLineRendererTool::SpliteLines(edges);
        points = chains.empty() ? 0 : chains.front().size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["edges"] = static_cast<double>(edges.size());
    state.SetLabel(naive ? "linear search" : "adjacency map");
}

// One polishing frame: a sponge dab on a 512 x 512 layer, then the painted count read.
void BM_PolishFrame(benchmark::State& state) {
    const bool naive = state.range(0) != 0;
    World world;
    GameObject* go = GameObject::Create("Swan");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::UVSphere(0.5f, 48, 24));
    go->AddComponent<MeshRenderer>();
    auto* tex = go->AddComponent<PaintableTexture>();
    tex->width = tex->height = 512;
    tex->color = Color(0, 0, 0, 0);
    tex->Activate();
    auto* counter = go->AddComponent<ChannelCounter>();
    PaintBrush brush;
    brush.radius = 0.05f;
    brush.color = Color(1, 1, 1, 1);
    int64_t count = 0;
    float a = 0.f;
    for (auto _ : state) {
        a += 0.05f;
        tex->PaintSphere(Vec3(std::sin(a) * 0.45f, std::cos(a * 0.7f) * 0.3f, -0.3f), brush);
        if (naive) counter->Recount();
        count = counter->GetCountR();
        benchmark::DoNotOptimize(count);
    }
    state.counters["painted"] = static_cast<double>(count);
    state.SetLabel(naive ? "recount of the layer" : "kept as texels change");
}

}  // namespace

BENCHMARK(BM_BreakCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainOutline)
    ->Args({400, 0})
    ->Args({400, 1})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolishFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
