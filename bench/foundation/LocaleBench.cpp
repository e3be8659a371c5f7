/*
 * Times three ways of using a locale table: parsing it from semicolon-separated text, loading it
 * from its binary form, and looking up single keys. All three start from the same generated text.
 * The binary input is made by parsing that text once and calling Binarize before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/text/TextLocale.h"

namespace {

std::string MakeTable(int rows) {
    std::string text = "key;english;french\n";
    for (int i = 0; i < rows; ++i) {
        // The english field is quoted because it contains the separator: row 0 reads key_0;"Text
        // number 0; with a semicolon";Texte.
        text += "key_" + std::to_string(i) + ";\"Text number " + std::to_string(i) +
                "; with a semicolon\";Texte\n";
    }
    return text;
}

void BM_LoadCsvLocale(benchmark::State& state) {
    const std::string text = MakeTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Brae::Txt::TextLocale locale;
        benchmark::DoNotOptimize(locale.LoadLanguageData(text, "english", true));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadCsvLocale)->Arg(500)->Arg(4000);

void BM_LoadBinaryLocale(benchmark::State& state) {
    Brae::Txt::TextLocale source;
    source.LoadLanguageData(MakeTable(static_cast<int>(state.range(0))), "english", true);
    const auto bytes = source.Binarize();
    for (auto _ : state) {
        Brae::Txt::TextLocale locale;
        benchmark::DoNotOptimize(locale.LoadLanguageDataBin({bytes.data(), bytes.size()}, "english"));
    }
}
BENCHMARK(BM_LoadBinaryLocale)->Arg(500)->Arg(4000);

void BM_Lookup(benchmark::State& state) {
    Brae::Txt::TextLocale locale;
    locale.LoadLanguageData(MakeTable(4000), "english", true);
    int i = 0;
    for (auto _ : state) {
        // Building the key string is part of the measured time. The modulo keeps to the 4000 keys
        // that the table holds.
        benchmark::DoNotOptimize(locale.GetText("key_" + std::to_string(i++ % 4000)));
    }
}
BENCHMARK(BM_Lookup);

}  // namespace
