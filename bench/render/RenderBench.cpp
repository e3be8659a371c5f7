// Off-screen GL (EGL, llvmpipe here): one lit frame of a 20,000-vertex mesh, and the cost of sending
// 1,000 changed vertices as a partial update against re-sending the whole mesh.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Display.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Both benchmarks build their scene here. The members are destroyed in reverse order, so the mesh
// and material go while the display and its device still exist. The constructor does not check for
// a null display, so callers test IsNull() before the first Frame().
struct Fixture {
    std::unique_ptr<Display> display;
    std::shared_ptr<Mesh> mesh;
    Material material{"Standard"};
    FrameParams frame;

    Fixture(int w, int h) {
        display = Display::CreateHeadless(w, h);
        mesh = Primitives::UVSphere(1.f, 199, 100);  // 200 x 101 = 20,200 vertices
        mesh->MarkDynamic();
        // The view matrix is the inverse of the camera's placement. With the camera at z = -3, the
        // unit sphere at the origin spans z = 2 to 4 in view space, in front of a left-handed
        // camera and well within the 0.1 to 100 clip range.
        frame.view = glm::inverse(glm::translate(Mat4(1), Vec3(0, 0, -3)));
        frame.projection = glm::perspectiveLH_NO(glm::radians(60.f), static_cast<float>(w) / h, 0.1f, 100.f);
        frame.cameraPosition = Vec3(0, 0, -3);
        frame.lights.push_back(
            {LightType::Directional, Vec3(1), Vec3(0), glm::normalize(Vec3(0.3f, -0.5f, 1.f))});
    }

    void Frame() {
        RenderDevice& dev = display->GetDevice();
        dev.BeginPass(nullptr, {0, 0, display->GetWidth(), display->GetHeight()});
        dev.Clear(true, true, Color(0, 0, 0, 1));
        dev.SetFrame(frame);
        dev.Draw({mesh.get(), 0, &material, Mat4(1)});
        dev.EndPass();
        // Waiting for the GPU puts the drawing itself inside the measured time, not just the
        // issuing of commands. On a device that is not a GlDevice the cast gives null and the wait
        // is skipped.
        if (auto* gl = dynamic_cast<GlDevice*>(&dev)) gl->Finish();
    }
};

void BM_Frame20kVertices(benchmark::State& state) {
    Fixture f(540, 960);
    if (f.display->IsNull()) {
        state.SkipWithError("no EGL");
        return;
    }
    f.Frame();  // first upload outside the timing
    for (auto _ : state)
        f.Frame();
    state.counters["vertices"] = static_cast<double>(f.mesh->GetVertexCount());
}
BENCHMARK(BM_Frame20kVertices)->Unit(benchmark::kMillisecond);

// Moves 1,000 vertices each frame; state.range(0) = 1 sends only them, 0 re-sends the whole mesh.
void BM_Upload1000ChangedVertices(benchmark::State& state) {
    Fixture f(64, 64);  // small frame: the upload dominates
    if (f.display->IsNull()) {
        state.SkipWithError("no EGL");
        return;
    }
    const bool partial = state.range(0) == 1;
    // The first full upload happens here, before the statistics are reset, so the counters below
    // cover the timed frames alone.
    f.Frame();
    RenderDevice& dev = f.display->GetDevice();
    dev.GetStats().Reset();
    float t = 0.f;
    for (auto _ : state) {
        t += 0.01f;
        if (partial) {
            // Indices 5000 to 5999, the same ones the other branch changes, so both forms do equal
            // editing work.
            for (Vec3& v : f.mesh->EditVertices(5000, 1000))
                v.y += t * 1e-4f;
            for (Vec3& n : f.mesh->EditNormals(5000, 1000))
                n = glm::normalize(n + Vec3(0, 1e-4f, 0));
        } else {
            // Copying both full arrays is part of this form's timed cost, along with sending all
            // 20,200 vertices.
            std::vector<Vec3> v = f.mesh->GetVertices();
            std::vector<Vec3> n = f.mesh->GetNormals();
            for (int i = 5000; i < 6000; ++i) {
                v[static_cast<size_t>(i)].y += t * 1e-4f;
                n[static_cast<size_t>(i)] = glm::normalize(n[static_cast<size_t>(i)] + Vec3(0, 1e-4f, 0));
            }
            f.mesh->SetVertices(std::move(v));
            f.mesh->SetNormals(std::move(n));
        }
        f.Frame();
    }
    // The statistics add up over the whole loop, so dividing by the iteration count turns them
    // into per-frame figures.
    const double frames = static_cast<double>(state.iterations());
    state.counters["bytes/frame"] = static_cast<double>(dev.GetStats().meshBytesUploaded) / frames;
    state.counters["partial"] = dev.GetStats().partialMeshUploads / frames;
}
BENCHMARK(BM_Upload1000ChangedVertices)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
