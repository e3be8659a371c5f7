// One lip-filler injection frame on a head of about 20,000 vertices whose lips are a colour area: the
// area's own vertices within the brush, sent as ranges, against every vertex compared and the whole mesh
// sent again. Target: at most 1 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/sculpt/HeadMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/sculpting/core/SculptableMesh.h"

using namespace engine;

namespace {

struct Head {
    World world;
    SculptableMesh* sculpt = nullptr;
    Vec3 lips{0.f};
    std::shared_ptr<Mesh> areas;
    explicit Head(bool naive) {
        Screen::SetSize(1125, 2436);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(Vec3(0, 0, -2.5f));
        cam->AddComponent<Camera>()->SetFieldOfView(40.f);
        GameObject* head = GameObject::Create("Head");
        auto source = MakeHeadMesh(100, 200);  // 101 x 201 = 20,301 vertices
        head->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(source);
        head->AddComponent<MeshCollider>();
        sculpt = head->AddComponent<SculptableMesh>();
        sculpt->Prepare();
        sculpt->SetCulling(!naive);
        // The lips: a red area round the front below the nose.
        const auto& v = sculpt->GetVertices();
        std::vector<Color> colors(v.size(), Color(0, 0, 0, 1));
        float best = 1e9f;
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3 d = v[i] - Vec3(0, -0.17f, -0.5f);
            if (glm::length(d) < 0.09f) colors[i] = Color(1, 0, 0, 1);
            if (glm::length(d) < best) {
                best = glm::length(d);
                lips = v[i];
            }
        }
        sculpt->m_inflateColors = colors;
        sculpt->m_inflateColorArea = Color(1, 0, 0, 1);
        sculpt->InitLipFiller();
        Physics::SyncTransforms();
        world.Step(1.f / 60.f);
    }
};

void BM_InjectionFrame(benchmark::State& state) {
    const bool naive = state.range(0) != 0;
    Head h(naive);
    const AnimationCurve falloff({{0, 1}, {1, 0}});
    for (auto _ : state) {
        h.sculpt->ExtrudeAccordingToNormal(falloff, h.lips, 0.006f, 0.01f, true);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(h.sculpt->GetVertices().size());
    state.SetLabel(naive ? "every vertex, whole mesh" : "area within the brush, ranges");
}

}  // namespace

BENCHMARK(BM_InjectionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
