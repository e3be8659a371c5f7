// Tween manager cost: steady-state updating of many live tweens, and the create/complete churn of
// short-lived ones. Heap allocations per frame are reported next to the timings.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// The counting operator new below is matched by the operator delete after it; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Relaxed ordering is enough, since the count guards no other data.
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the global operator new for the whole program, so allocations by the library and the
// standard containers count too. The default array form ends up here as well, while over-aligned
// allocations do not. malloc(0) may return null, which would look like a failure, so a zero size
// asks for one byte.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both the plain and the sized delete must
// hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The tweens hold raw pointers into values, so the vector is sized once up front and must not grow
// while they live.
void BM_UpdateLiveFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations run from 1.0 to 1.099 seconds in a cycle of 100, which spreads the loop turns
        // over several frames instead of having all the tweens turn at once. Endless loops keep
        // the live count constant however many iterations the library picks.
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f,
                  1.f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    // One update before the timing keeps first-update work out of both the measured time and the
    // allocation count, which is read only afterwards.
    manager.Update(kFrame, kFrame);
    long before = g_allocations.load();
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // The difference covers every counted allocation in the process during the loop, averaged per
    // update.
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
    // The manager is a local, so the current pointer is cleared before it goes out of scope.
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_UpdateLiveFloatTweens)->Arg(10000);

// Here all tweens share one duration of 2 seconds, or 120 updates, so their restarts fall
// together, unlike the spread turns of the float case. Three components are written per tween.
void BM_UpdateLiveVectorTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    std::vector<Vec3> values(static_cast<size_t>(count), Vec3(0.f));
    for (int i = 0; i < count; ++i) {
        Vec3* v = &values[static_cast<size_t>(i)];
        Tween::To([v] { return *v; }, [v](Vec3 x) { *v = x; }, Vec3(1.f, 2.f, 3.f), 2.f)
            .SetLoops(-1, LoopType::Restart)
            .SetEase(Ease::OutBack);
    }
    manager.Update(kFrame, kFrame);
    long before = g_allocations.load();
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_UpdateLiveVectorTweens)->Arg(10000);

// A sequence-heavy frame: each sequence holds two tweens and a callback.
void BM_UpdateLiveSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    // Sequence i owns elements 2i and 2i + 1, one for each of its tweens.
    std::vector<float> values(static_cast<size_t>(count) * 2, 0.f);
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        float* a = &values[static_cast<size_t>(i) * 2];
        float* b = a + 1;
        // At kFrame steps the first tween's 0.5 seconds take about 30 updates and the second's
        // 0.25 about 15, so they end on different frames. The callback captures calls by
        // reference, so that local must outlast the updates.
        Sequence::Create()
            .Append(Tween::To([a] { return *a; }, [a](float x) { *a = x; }, 1.f, 0.5f))
            .Join(Tween::To([b] { return *b; }, [b](float x) { *b = x; }, 1.f, 0.25f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    manager.Update(kFrame, kFrame);
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_UpdateLiveSequences)->Arg(1000);

// Creating a tween, completing it (callbacks included) and recycling it on the next frame.
void BM_CreateAndComplete(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    float value = 0.f;
    int completed = 0;
    // Read before the loop because the pool outlives this manager. Only growth caused here should
    // be reported.
    const size_t slotsBefore = TweenManager::PoolSize();
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            Tween t = Tween::To([&value] { return value; }, [&value](float x) { value = x; }, 1.f, 0.5f)
                          .OnComplete([&completed] { ++completed; });
            t.Complete();
        }
        // One update per batch gives the completed tweens the frame on which they are recycled, so
        // the next batch can take their slots.
        manager.Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(completed);
    // Slots shared by all managers: the churn reuses the ones earlier benchmarks left free.
    state.counters["new slots"] = static_cast<double>(TweenManager::PoolSize() - slotsBefore);
    // An item is one tween created and completed, so the rate is tweens per second and includes a
    // share of the batch's single update.
    state.SetItemsProcessed(state.iterations() * batch);
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_CreateAndComplete)->Arg(100);

}  // namespace
