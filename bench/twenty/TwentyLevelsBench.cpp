// Time per level of the whole table played by the scripted player, headless: one run, each level's
// wall time as a counter, the whole run as the benchmark's time. The run must stay within five minutes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/e2e/twenty/ScriptedPlayer.h"

namespace {

class BenchRun : public ScriptedPlayer {
public:
    BenchRun() : ScriptedPlayer("bench_twenty") {}
    void TestBody() override {}
    bool Run(std::vector<LevelRun>& runs) { return Launch() && PlayRows(TableRows(), 0, 20, runs); }
    const std::string& Failure() const { return failure_; }
};

void BM_TwentyLevels(benchmark::State& state) {
    std::vector<LevelRun> runs;
    for (auto _ : state) {
        runs.clear();
        BenchRun run;
        if (!run.Run(runs)) state.SkipWithError(run.Failure().c_str());
    }
    double total = 0;
    for (const LevelRun& r : runs) {
        state.counters[r.name + "_s"] = r.seconds;
        total += r.seconds;
    }
    state.counters["levels"] = static_cast<double>(runs.size());
    state.counters["total_s"] = total;
}
BENCHMARK(BM_TwentyLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
