// The glow over a phone-sized picture: the reduced separable blur against the full-size square kernel
// on the CPU (what the null device runs), and the GPU pass on the off-screen device.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/Display.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlowFilter.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;

// A dark frame with a few bright specks, as the dark show gives.
std::vector<Color32> Picture() {
    std::vector<Color32> px(static_cast<size_t>(kW) * kH, Color32(20, 20, 30, 255));
    for (int y = 400; y < 520; ++y)
        for (int x = 200; x < 340; ++x)
            px[static_cast<size_t>(y * kW + x)] = Color32(250, 240, 200, 255);
    return px;
}

// state.range(0): 1 reduced and separable, 0 full size and square.
void BM_GlowCpu(benchmark::State& state) {
    const std::vector<Color32> source = Picture();
    std::vector<Color32> px;
    const bool fast = state.range(0) == 1;
    for (auto _ : state) {
        px = source;
        if (fast)
            GlowFilter::Apply(px, kW, {0, 0, kW, kH}, GlowSettings{});
        else
            GlowFilter::ApplyNaive(px, kW, {0, 0, kW, kH}, GlowSettings{});
        benchmark::DoNotOptimize(px.data());
    }
}
BENCHMARK(BM_GlowCpu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GlowGpu(benchmark::State& state) {
    auto display = Display::CreateHeadless(kW, kH);
    if (display->IsNull()) {
        state.SkipWithError("no EGL");
        return;
    }
    RenderDevice& dev = display->GetDevice();
    auto* gl = dynamic_cast<GlDevice*>(&dev);
    for (auto _ : state) {
        dev.BeginPass(nullptr, {0, 0, kW, kH});
        dev.Clear(true, true, Color(0.1f, 0.1f, 0.12f, 1));
        dev.ApplyGlow(nullptr, {0, 0, kW, kH}, GlowSettings{});
        dev.EndPass();
        if (gl) gl->Finish();
    }
}
BENCHMARK(BM_GlowGpu)->Unit(benchmark::kMillisecond);

}  // namespace
