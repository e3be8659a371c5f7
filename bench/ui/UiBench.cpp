// Per-frame cost of a busy screen: layout, mesh building and batching of a shop-like list, and the
// pointer's hit test.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The world comes first among the members, so it exists before the display and the UI objects are
// made, and is destroyed after the display. The null display keeps GPU work out of the timings.
struct Screen {
    World world;
    std::unique_ptr<Display> display = Display::CreateNull(1125, 2436);
    ScrollRect* list = nullptr;
    explicit Screen(int items) {
        CreateEventSystem();
        Canvas* canvas = CreateCanvas("Shop");
        list = CreateScrollView(canvas->GetTransform(), "List", Vec2(1000, 2000));
        for (int i = 0; i < items; ++i) {
            Button* b =
                CreateButton(list->GetContent()->GetTransform(), "Item " + std::to_string(i), Vec2(900, 160));
            // The preferred height repeats the button's own 160. Twenty rows already need 3,200
            // units in a view 2,000 high, so part of the list lies outside it, and with 100 rows
            // most of it does.
            b->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 160.f;
            Image* icon = CreateImage(b->GetTransform(), "Icon", Color(1, 0.8f, 0.2f, 1), Vec2(120));
            icon->SetType(ImageType::Filled);
            icon->SetFillAmount(0.6f);
        }
        // Runs the initial frames before any timing, so the benchmarks start from a screen that
        // has already been through its first layout.
        world.RunFrames(2);
    }
};

// Nothing changes between steps, so this is the cost of a steady screen. The counters describe the
// last frame only.
void BM_FrameWithList(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        s.world.Step(1.f / 60.f);
    state.counters["draws"] = UiSystem::Find()->GetLastDrawCalls();
    state.counters["vertices"] = UiSystem::Find()->GetLastVertexCount();
}
BENCHMARK(BM_FrameWithList)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The world is not stepped in the loop, so each hit test sees the same screen. The point lies near
// the horizontal middle of the 1125-wide display.
void BM_RaycastAll(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    EventSystem* es = EventSystem::Current();
    for (auto _ : state)
        benchmark::DoNotOptimize(es->RaycastAll(Vec2(560, 1800)));
}
BENCHMARK(BM_RaycastAll)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The rebuild is forced because the content does not change between iterations.
void BM_LayoutRebuild(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    RectTransform* content = s.list->GetContent();
    for (auto _ : state)
        LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}
BENCHMARK(BM_LayoutRebuild)->Arg(100)->Unit(benchmark::kMicrosecond);

// An empty list leaves only the text as the subject. The paragraph is 40 copies of 23 characters,
// 920 in all.
void BM_TextMesh(benchmark::State& state) {
    Screen s(0);
    Text* t = CreateText(s.list->GetTransform(), "", 48, Vec2(900, 600));
    std::string para;
    for (int i = 0; i < 40; ++i)
        para += "Sculpt, paint and bake ";
    t->SetText(para);
    VertexHelper vh;
    for (auto _ : state) {
        t->BuildMesh(vh);
        benchmark::DoNotOptimize(vh.verts.data());
    }
    // Each glyph is a quad of four vertices, so 400 vertices would count as 100 glyphs.
    state.counters["glyphs"] = static_cast<double>(vh.verts.size() / 4);
}
BENCHMARK(BM_TextMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
