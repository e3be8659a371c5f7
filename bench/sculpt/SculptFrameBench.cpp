// A recorded run of 500 sculpting strokes on the head at 10k, 20k, 50k and 100k vertices: the finger
// drags 300 strokes, lifts (a worn collider tree is rebuilt off the frame), and drags 200 more while the
// head turns. Each stroke is what the game does in a drag frame: a ray onto the collider, the brush stroke
// on the weights, the upload of what changed and the collider catching up. Reported per run: the median,
// 99th percentile and worst stroke, and the touched and uploaded vertex counts.
// The naive form walks every vertex, uploads the whole mesh and rebuilds the whole collider tree on each
// stroke; its full rebuild costs a tenth of a second at 100k vertices, so it runs the first 100 strokes of
// the same recording.
// The GL forms send the sculpted mesh to the off-screen GL device after each stroke, as its next draw
// would, and time that transfer up to the GPU's finish.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/sculpt/HeadMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/sculpting/core/SculptableMesh.h"

using namespace engine;

namespace {

constexpr int kStrokes = 500;
constexpr int kNaiveStrokes = 100;
constexpr int kLiftAt = 300;
// Each stroke counts its best time over the replays, so another process on the machine does not pass for
// a spike; spikes of the game's own come back in every replay.
constexpr int kReplays = 3;
constexpr float kBrushSize = 0.18f;
constexpr float kStrength = 0.002f;  // small, so weights keep changing across the run
constexpr Vec3 kCamera(0, 0, -2.5f);

struct Stroke {
    Vec3 target;
    float turn;  // head rotation about y, degrees
};

// A finger wandering over the face while the head turns a little.
std::vector<Stroke> Recording() {
    std::vector<Stroke> r;
    for (int i = 0; i < kStrokes; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        r.push_back({Vec3(0.25f * std::sin(t), 0.2f * std::sin(t * 0.7f), -0.5f), 25.f * std::sin(t * 0.3f)});
    }
    return r;
}

struct Scene {
    World world;
    GameObject* head = nullptr;
    SculptableMesh* sculpt = nullptr;
    MeshCollider* collider = nullptr;
    std::shared_ptr<Mesh> source;

    Scene(int rings, int segments) {
        Screen::SetSize(1125, 2436);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(kCamera);
        cam->AddComponent<Camera>()->SetFieldOfView(40.f);
        source = MakeHeadMesh(rings, segments);
        head = GameObject::Create("Head");
        head->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(source);
        collider = head->AddComponent<MeshCollider>();
        sculpt = head->AddComponent<SculptableMesh>();
        sculpt->Prepare();
        Physics::SyncTransforms();
    }
    void Reset() {
        sculpt->Init();
        head->GetTransform()->SetRotation(Quat(1, 0, 0, 0));
        collider->RebuildTree();
        Physics::SyncTransforms();
    }
    float Stroke(const ::Stroke& s) {
        head->GetTransform()->SetRotation(Quaternion::Euler(0.f, s.turn, 0.f));
        RaycastHit hit;
        if (!collider->Raycast(Ray(kCamera, glm::normalize(s.target - kCamera)), hit)) return 0.f;
        return sculpt->ModifyMesh(hit.point, kBrushSize, kStrength, true);
    }
    void NaiveExtras() {
        const int n = sculpt->GetMesh()->GetVertexCount();
        sculpt->GetMesh()->MarkVerticesChanged(0, n, kAttrPosition | kAttrNormal | kAttrTangent | kAttrColor);
        collider->RebuildTree();
        Physics::SyncTransforms();
    }
};

struct Sizes {
    int rings, segments;
};
constexpr Sizes kSizes[] = {{70, 140}, {100, 200}, {158, 316}, {223, 446}};

double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void Report(benchmark::State& state, std::vector<double> us, double touched, double uploaded, int strokes) {
    std::sort(us.begin(), us.end());
    const size_t n = us.size();
    state.counters["median_us"] = us[n / 2];
    state.counters["p99_us"] = us[std::min(n - 1, (n * 99) / 100)];
    state.counters["worst_us"] = us.back();
    state.counters["worst_per_median"] = us.back() / us[n / 2];
    state.counters["touched"] = touched / strokes;
    state.counters["uploaded"] = uploaded / strokes;
    state.counters["strokes"] = strokes;
}

// range(0): size index; range(1): 1 = naive.
void BM_SculptRun(benchmark::State& state) {
    const Sizes sz = kSizes[state.range(0)];
    const bool naive = state.range(1) != 0;
    Scene s(sz.rings, sz.segments);
    s.sculpt->SetCulling(!naive);
    const std::vector<Stroke> rec = Recording();
    const int strokes = naive ? kNaiveStrokes : kStrokes;
    const int n = s.sculpt->GetMesh()->GetVertexCount();
    std::vector<double> best(strokes, 1e30);
    double touched = 0, uploaded = 0, lift = 1e30;
    for (auto _ : state) {
        double total = 0;
        const int replays = naive ? 1 : kReplays;
        for (int replay = 0; replay < replays; ++replay) {
            s.Reset();
            touched = uploaded = 0;
            for (int i = 0; i < strokes; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                const float change = s.Stroke(rec[i]);
                if (naive) s.NaiveExtras();
                const double t = Micros(std::chrono::steady_clock::now() - t0);
                benchmark::DoNotOptimize(change);
                best[i] = std::min(best[i], t);
                total += t;
                if (change > 0.f) {
                    touched += s.sculpt->LastTouchedCount();
                    uploaded += naive ? n : s.sculpt->LastUploadedCount();
                }
                if (i == kLiftAt && !naive) {
                    // The finger lifts: that frame has no stroke, only the start of the worn tree's rebuild.
                    const auto l0 = std::chrono::steady_clock::now();
                    s.collider->RebuildWornTree();
                    lift = std::min(lift, Micros(std::chrono::steady_clock::now() - l0));
                }
            }
        }
        state.SetIterationTime(total * 1e-6 / replays);
    }
    state.counters["vertices"] = n;
    if (!naive) state.counters["lift_us"] = lift;
    Report(state, best, touched, uploaded, strokes);
}

// range(0): size index; range(1): 1 = naive (the whole mesh sent after every stroke).
void BM_SculptUploadGl(benchmark::State& state) {
    const Sizes sz = kSizes[state.range(0)];
    const bool naive = state.range(1) != 0;
    auto display = Display::CreateHeadless(64, 64);
    if (!display || display->IsNull()) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    Scene s(sz.rings, sz.segments);
    RenderDevice& dev = display->GetDevice();
    auto* gl = dynamic_cast<GlDevice*>(&dev);
    if (!gl) {
        state.SkipWithError("no GL device");
        return;
    }
    Material material("Standard");
    FrameParams frame;
    const std::vector<Stroke> rec = Recording();
    auto draw = [&] {
        dev.BeginPass(nullptr, {0, 0, 64, 64});
        dev.SetFrame(frame);
        dev.Draw({s.sculpt->GetMesh(), 0, &material, Mat4(1)});
        dev.EndPass();
        gl->Finish();
    };
    std::vector<double> us;
    size_t bytes = 0;
    for (auto _ : state) {
        s.Reset();
        draw();
        us.clear();
        dev.GetStats().Reset();
        double total = 0;
        for (const Stroke& st : rec) {
            s.Stroke(st);
            if (naive) {
                const int n = s.sculpt->GetMesh()->GetVertexCount();
                s.sculpt->GetMesh()->MarkVerticesChanged(
                    0, n, kAttrPosition | kAttrNormal | kAttrTangent | kAttrColor);
            }
            const auto t0 = std::chrono::steady_clock::now();
            gl->UploadMesh(*s.sculpt->GetMesh());
            gl->Finish();
            const double t = Micros(std::chrono::steady_clock::now() - t0);
            us.push_back(t);
            total += t;
        }
        bytes = dev.GetStats().meshBytesUploaded;
        state.SetIterationTime(total * 1e-6);
    }
    state.counters["vertices"] = s.sculpt->GetMesh()->GetVertexCount();
    state.counters["bytes_per_stroke"] = static_cast<double>(bytes) / kStrokes;
    Report(state, us, 0, 0, kStrokes);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int size = 0; size < 4; ++size)
        for (int naive = 0; naive < 2; ++naive)
            b->Args({size, naive});
    b->ArgNames({"size", "naive"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_SculptRun)->Apply(Args);
BENCHMARK(BM_SculptUploadGl)->Apply(Args);
