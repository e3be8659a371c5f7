// One sculpting frame on the game's head (about 10,600 vertices): the brush stroke with its per-vertex
// weights and colours, the partial mesh upload and the mesh collider catching up, against the naive form
// that rebuilds the collider's whole tree after every stroke.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/sculpting/core/SculptableMesh.h"

using namespace engine;

namespace {

struct Scene {
    World world;
    SculptableMesh* sculpt = nullptr;
    MeshCollider* collider = nullptr;
    std::shared_ptr<Mesh> source;
    int frame = 0;

    Scene() {
        Screen::SetSize(1125, 2436);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(Vec3(0, 0, -2.5f));
        cam->AddComponent<Camera>()->SetFieldOfView(40.f);
        source = LoadGltfMesh(GAME_SOURCE_DIR "/content/resources/models/head.gltf");
        GameObject* head = GameObject::Create("Head");
        head->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(source);
        collider = head->AddComponent<MeshCollider>();
        sculpt = head->AddComponent<SculptableMesh>();
        sculpt->Prepare();
        Physics::SyncTransforms();
    }
    // A point on the face that wanders a little every frame, like a finger.
    Vec3 BrushPoint() {
        ++frame;
        const float t = static_cast<float>(frame) * 0.05f;
        return Vec3(0.25f * std::sin(t), 0.3f * std::sin(t * 0.7f), -0.5f);
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

void Stroke(benchmark::State& state, bool naive) {
    Scene& s = Shared();
    if (!s.source) {
        state.SkipWithError("head mesh missing");
        return;
    }
    s.sculpt->Init();
    int strokes = 0;
    for (auto _ : state) {
        // Small strength so weights keep changing across the run.
        const float change = s.sculpt->ModifyMesh(s.BrushPoint(), 0.14f, 0.002f, !naive);
        if (naive) {
            s.collider->RebuildTree();
            s.collider->RefreshMesh();
        }
        benchmark::DoNotOptimize(change);
        if (++strokes % 400 == 0) {
            state.PauseTiming();
            s.sculpt->Init();
            Physics::SyncTransforms();
            state.ResumeTiming();
        }
    }
    state.counters["vertices"] = static_cast<double>(s.sculpt->GetMesh()->GetVertexCount());
}

void BM_SculptFrame(benchmark::State& state) {
    Stroke(state, false);
}
void BM_SculptFrameNaiveRebuild(benchmark::State& state) {
    Stroke(state, true);
}

}  // namespace

BENCHMARK(BM_SculptFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SculptFrameNaiveRebuild)->Unit(benchmark::kMicrosecond);
