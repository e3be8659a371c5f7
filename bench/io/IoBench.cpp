// Storage costs the game pays at run time: mesh records of a saved piece, a preference save at pause,
// formatting of counter texts.
#include <stdlib.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/io/Format.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Nrbf.h"

namespace {

// Builds a synthetic mesh in which the four per-vertex lists have equal length, so the record size
// grows steadily with the vertex count.
engine::Nrbf::MeshRecord HeadMesh(int vertices) {
    engine::Nrbf::MeshRecord m;
    for (int i = 0; i < vertices; ++i) {
        float f = static_cast<float>(i);
        m.vertices.push_back({f, f * 0.5f, -f});
        m.normals.push_back({0.f, 1.f, 0.f});
        // f is a float, so this is not an integer division: with 5000 vertices, vertex 2500 gets
        // (0.5, 0.5).
        m.uvs.push_back({f / vertices, 1.f - f / vertices});
        m.colors.push_back({1.f, 1.f, 1.f, 1.f});
    }
    // Consecutive triangles share two vertices, so 5000 vertices give 4998 triangles. Fewer than
    // three vertices give none.
    for (int i = 0; i + 2 < vertices; ++i)
        m.triangles.insert(m.triangles.end(), {i, i + 1, i + 2});
    return m;
}

void BM_NrbfWrite(benchmark::State& state) {
    auto mesh = HeadMesh(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Nrbf::WriteMesh(mesh));
}
BENCHMARK(BM_NrbfWrite)->Arg(5000)->Arg(30000);

void BM_NrbfRead(benchmark::State& state) {
    auto bytes = engine::Nrbf::WriteMesh(HeadMesh(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Nrbf::ReadMesh(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfRead)->Arg(5000)->Arg(30000);

void BM_PrefsSave(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "io_bench_XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why it needs the writable buffer of
    // tmpl and not a constant string.
    std::string dir = mkdtemp(tmpl.data());
    {
        // The enclosing block ends the store's life before remove_all deletes the directory its
        // file is in.
        engine::KeyValueStore store(dir + "/prefs.db");
        for (int i = 0; i < 200; ++i)
            store.SetInt("key" + std::to_string(i), i);
        // The first save, with all 200 keys, happens before timing starts. The timed saves each
        // follow a change to just 20 of them.
        store.Save();
        int n = 0;
        for (auto _ : state) {
            // n keeps rising, so each key gets a value it did not hold before: key0 goes from 0 to
            // 1, then to 21.
            for (int i = 0; i < 20; ++i)
                store.SetInt("key" + std::to_string(i), ++n);
            benchmark::DoNotOptimize(store.Save());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave);

void BM_FormatCounter(benchmark::State& state) {
    // Incremented on each call, so consecutive calls format different numbers.
    int v = 1234567;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Format::CSharp("{0:n0} coins, {1:F1}k", v++, 1.95f));
}
BENCHMARK(BM_FormatCounter);

}  // namespace
