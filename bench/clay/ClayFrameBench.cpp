// A dough stroke and a carving frame on a 20,000-vertex piece, each beside its reference form.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "steps/sculpting/clay/Test_Kinfe.h"
#include "steps/sculpting/core/DeformableMesh.h"

using namespace engine;

namespace {

constexpr int kRings = 125, kSegments = 160;  // 20,000 vertices

// Builds a surface of revolution ring by ring from y = 0.8 down to -0.8, vertices only, with no
// triangles. Vertex j of ring i sits at index i * 160 + j; ring 62, the middle one, has y = 0.8 -
// 1.6 * 62 / 124 = 0.
std::vector<Vec3> Lathe(float (*radius)(float y, float phi)) {
    std::vector<Vec3> v;
    for (int i = 0; i < kRings; ++i) {
        const float y = 0.8f - 1.6f * static_cast<float>(i) / (kRings - 1);
        for (int j = 0; j < kSegments; ++j) {
            const float phi = 6.2831853f * static_cast<float>(j) / kSegments;
            const float r = radius(y, phi);
            v.emplace_back(r * std::sin(phi), y, r * std::cos(phi));
        }
    }
    return v;
}

float Lump(float, float) {
    return 1.f;
}
// Eight lobes, since |cos(4 phi)| peaks eight times around. At y = 0 the radius runs from 0.88 on
// a ridge to 0.88 * 0.94 = 0.827 in a groove, so the target lies inside the lump's radius of 1.
float Pumpkin(float y, float phi) {
    return (0.55f + 0.33f * std::sqrt(std::max(0.f, 1.f - y * y))) *
           (1.f - 0.06f * (1.f - std::fabs(std::cos(4 * phi))));
}

struct Scene {
    // Needs to exist before the constructor's body, which creates objects in it.
    World world;
    GameObject* lump = nullptr;
    Scene() {
        Screen::SetSize(1125, 2436);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(Vec3(0, 0, -3));
        cam->AddComponent<Camera>();
        lump = GameObject::Create("Rock_turning");
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(Lathe(&Lump));
        lump->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        lump->AddComponent<MeshRenderer>();
    }
};

// Each run builds its own scene, and the set-up stays outside the timed loop. Both forms get the
// same strokes, so their times compare directly.
void Stroke(benchmark::State& state, bool fast) {
    Scene s;
    auto* d = s.lump->AddComponent<DeformableMesh>();
    d->Init();
    d->CaptureTarget();
    d->SetFastPath(fast);
    const AnimationCurve one = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float x = 0.f;
    for (auto _ : state) {
        // Wraps x below 0.4, so strokes start between -0.2 and 0.2. Their z of -1 is the lump's
        // surface on the camera's side.
        x = std::fmod(x + 0.01f, 0.4f);
        benchmark::DoNotOptimize(
            d->Deform(one, one, Vec3(x - 0.2f, 0.f, -1.f), Vec3(x - 0.18f, 0.02f, -1.f), 0.1f, 0.5f, 0.5f));
    }
}

void Carve(benchmark::State& state, bool fast) {
    Scene s;
    GameObject* target = GameObject::Create("Target");
    auto tm = std::make_shared<Mesh>();
    tm->SetVertices(Lathe(&Pumpkin));
    target->AddComponent<MeshFilter>()->SetSharedMesh(tm);
    GameObject* tip = GameObject::Create("Tip");
    GameObject* holder = GameObject::Create("Knife");
    // Kept inactive until the three references are assigned, so the knife first becomes active
    // with all of them in place.
    holder->SetActive(false);
    auto* k = holder->AddComponent<Test_Kinfe>();
    k->point = tip->GetTransform();
    k->Rock_turning = s.lump;
    k->TargetRock = target;
    holder->SetActive(true);
    float y = 0.f;
    for (auto _ : state) {
        // A sweep down the lump with the knife deep in: the counting frames.
        y = y > -0.8f ? y - 0.002f : 0.8f;
        // One full sweep takes about 800 iterations (1.6 / 0.002); the first starts halfway down.
        // At x = -0.5 the tip is well within the lump's radius of 1.
        tip->GetTransform()->SetPosition(Vec3(-0.5f, y, 0.f));
        benchmark::DoNotOptimize(fast ? k->UpdateTarget(0.6f) : k->UpdateTargetNaive(0.6f));
    }
}

void BM_DeformStroke(benchmark::State& s) {
    Stroke(s, true);
}
void BM_DeformStrokeNaive(benchmark::State& s) {
    Stroke(s, false);
}
void BM_CarveFrame(benchmark::State& s) {
    Carve(s, true);
}
void BM_CarveFrameNaive(benchmark::State& s) {
    Carve(s, false);
}

}  // namespace

BENCHMARK(BM_DeformStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformStrokeNaive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarveFrame)->Unit(benchmark::kMicrosecond);
// A fixed count in place of a measured one: 200 steps of 0.002 carry the tip from 0 to about -0.4,
// a quarter of a full sweep.
BENCHMARK(BM_CarveFrameNaive)->Unit(benchmark::kMicrosecond)->Iterations(200);
