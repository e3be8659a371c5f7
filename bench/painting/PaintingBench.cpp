// A spray frame on the shipped head: one stroke of the spray's sphere, then the coverage measure. The
// game's form follows the painted texels as they change; the naive form reads the whole paint texture
// back and walks every vertex, as a read-back measure would. And a 20,000-vertex head cut at a plane with
// caps, against a naive cut that remaps through a map and grows every list as it goes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "steps/decorating/PaintProgression.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/MeshSplitterConcave.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// The head as shipped, made paintable at a given texture size, with its coverage measure.
struct PaintedHead {
    engine::World world;
    engine::GameObject* go = nullptr;
    engine::PaintableTexture* paint = nullptr;
    PaintProgression* measure = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Texture2D> mask;

    explicit PaintedHead(int size) {
        mesh = engine::LoadGltfMesh(GAME_SOURCE_DIR "/content/resources/models/head.gltf");
        mask = std::make_shared<engine::Texture2D>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                mask->SetPixel32(
                    x, y, engine::Color32(255, 255, 255, (x > 20 && x < 44 && y > 12 && y < 54) ? 255 : 0));
        go = engine::GameObject::Create("Head");
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto material = std::make_shared<engine::Material>("Sculpt/Paint");
        material->SetTexture("_Mask", mask);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        paint = go->AddComponent<engine::PaintableTexture>();
        paint->activateOnStart = false;
        paint->propertyName = "_Paint";
        paint->width = paint->height = size;
        paint->color = engine::Color(1, 1, 1, 0);
        paint->Activate();
        measure = go->AddComponent<PaintProgression>();
        measure->Initialize();
        measure->ComputeProgressSUPERMEGASLOW();
    }
};

// A frame's stroke across the face: about 0.03 of travel at the spray's radius, back and forth.
template <class Measure>
void SprayFrame(benchmark::State& state, Measure measure) {
    PaintedHead head(static_cast<int>(state.range(0)));
    engine::PaintBrush brush;
    brush.radius = 0.075f;
    brush.hardness = 0.85f;
    int frame = 0;
    float sum = 0.f;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 64) / 64.f;
        const float x = (t < 0.5f ? t : 1.f - t) * 1.2f - 0.3f;
        brush.color = engine::Color(t, 0.5f, 1.f - t, 1.f);
        head.paint->PaintStroke(Vec3(x, 0.05f, -0.5f), Vec3(x + 0.03f, 0.05f, -0.5f), brush);
        sum += measure(*head.measure);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_SprayFrameFollowedCoverage(benchmark::State& state) {
    SprayFrame(state, [](PaintProgression& m) { return m.ComputeProgressSUPERMEGASLOW(); });
}
void BM_SprayFrameFullReadCoverage(benchmark::State& state) {
    SprayFrame(state, [](PaintProgression& m) { return m.ComputeProgressFullPass(); });
}
BENCHMARK(BM_SprayFrameFollowedCoverage)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SprayFrameFullReadCoverage)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- splitting

std::shared_ptr<engine::Mesh> TwentyThousandVertexHead() {
    auto m = engine::Primitives::UVSphere(0.5f, 200, 100);  // 201 x 101 = 20,301 vertices
    std::vector<Vec3> v = m->GetVertices();
    for (Vec3& p : v)
        p *= Vec3(0.8f, 1.08f, 0.94f);  // head-shaped, not a ball
    m->SetVertices(v);
    m->RecalculateNormals();
    m->RecalculateTangents();
    return m;
}

void BM_SplitHeadWithCaps(benchmark::State& state) {
    auto mesh = TwentyThousandVertexHead();
    size_t vertices = 0;
    for (auto _ : state) {
        MeshSplitting::MeshContainer c(mesh.get(), nullptr);
        c.MeshInitialize();
        const MeshSplitting::PlaneMath plane(Vec3(0.01f, 0.02f, 0.03f), Vec3(0.1f, 0.2f, 1.f));
        MeshSplitting::MeshSplitterConcave splitter(c, plane, engine::Quat(1, 0, 0, 0));
        splitter.MeshSplit();
        if (c.IsMeshSplit()) splitter.MeshCreateCaps();
        auto up = c.CreateMeshUpper();
        auto down = c.CreateMeshLower();
        vertices += static_cast<size_t>(up->GetVertexCount() + down->GetVertexCount());
    }
    benchmark::DoNotOptimize(vertices);
    state.counters["source_vertices"] = static_cast<double>(mesh->GetVertexCount());
}
BENCHMARK(BM_SplitHeadWithCaps)->Unit(benchmark::kMillisecond);

// The textbook form: every triangle examined on its own, new vertices in a list of records, each half
// renumbered through an ordered map, lists grown one element at a time (caps left out: it is already
// the slower of the two).
void BM_SplitHeadNaive(benchmark::State& state) {
    auto mesh = TwentyThousandVertexHead();
    struct V {
        Vec3 p, n;
        engine::Vec4 t;
        Vec2 uv;
    };
    size_t vertices = 0;
    for (auto _ : state) {
        std::vector<V> all;
        const auto& P = mesh->GetVertices();
        const auto& N = mesh->GetNormals();
        const auto& T = mesh->GetTangents();
        const auto& U = mesh->GetUV0();
        for (size_t i = 0; i < P.size(); ++i)
            all.push_back({P[i], N[i], T[i], U[i]});
        const Vec3 n(0.1f, 0.2f, 1.f), o(0.01f, 0.02f, 0.03f);
        const auto side = [&](const Vec3& p) { return glm::dot(n, p - o); };
        std::vector<int> up, down;
        const std::vector<int> tris = mesh->GetTriangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            int t[3] = {tris[i], tris[i + 1], tris[i + 2]};
            float d[3] = {side(all[t[0]].p), side(all[t[1]].p), side(all[t[2]].p)};
            const bool allUp = d[0] >= 0 && d[1] >= 0 && d[2] >= 0;
            const bool allDown = d[0] < 0 && d[1] < 0 && d[2] < 0;
            if (allUp || allDown) {
                (allUp ? up : down).insert((allUp ? up : down).end(), t, t + 3);
                continue;
            }
            // The lone corner and its two crossings.
            int lone = (d[0] >= 0) == (d[1] >= 0) ? 2 : ((d[0] >= 0) == (d[2] >= 0) ? 1 : 0);
            const int a = t[lone], b = t[(lone + 1) % 3], c = t[(lone + 2) % 3];
            auto cross = [&](int x, int y) {
                const float s = side(all[x].p) / (side(all[x].p) - side(all[y].p));
                all.push_back({glm::mix(all[x].p, all[y].p, s), glm::mix(all[x].n, all[y].n, s),
                               glm::mix(all[x].t, all[y].t, s), glm::mix(all[x].uv, all[y].uv, s)});
                return static_cast<int>(all.size()) - 1;
            };
            const int ab = cross(a, b), ac = cross(a, c);
            std::vector<int>& loneSide = d[lone] >= 0 ? up : down;
            std::vector<int>& other = d[lone] >= 0 ? down : up;
            loneSide.insert(loneSide.end(), {a, ab, ac});
            other.insert(other.end(), {ab, b, c, ab, c, ac});
        }
        for (const std::vector<int>* half : {&up, &down}) {
            std::map<int, int> remap;
            std::vector<Vec3> p, nn;
            std::vector<engine::Vec4> tt;
            std::vector<Vec2> uv;
            std::vector<int> out;
            for (int k : *half) {
                auto [it, fresh] = remap.try_emplace(k, static_cast<int>(p.size()));
                if (fresh) {
                    p.push_back(all[k].p);
                    nn.push_back(all[k].n);
                    tt.push_back(all[k].t);
                    uv.push_back(all[k].uv);
                }
                out.push_back(it->second);
            }
            engine::Mesh m;
            m.SetVertices(p);
            m.SetNormals(nn);
            m.SetTangents(tt);
            m.SetUV0(uv);
            m.SetTriangles(out);
            vertices += p.size();
        }
    }
    benchmark::DoNotOptimize(vertices);
}
BENCHMARK(BM_SplitHeadNaive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
