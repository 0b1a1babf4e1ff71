// Reading a settings file of many keys: the ordered parse and the override merge stay linear
// (the ordered parser of the JSON library looks each key up in a list: quadratic).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/engine/JsonFile.h"
#include "platform/services/Settings.h"

namespace {

std::string ManyKeys(std::int64_t n) {
    std::string text = "{\"services\": {";
    for (std::int64_t i = 0; i < n; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}}";
}

} // namespace

static void BM_ParseOrderedManyKeys(benchmark::State &state) {
    const std::string text = ManyKeys(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fw::ParseOrderedJsonText(text, "settings.json", {.maxBytes = 64u << 20}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseOrderedManyKeys)->RangeMultiplier(4)->Range(5000, 160000)->Complexity();

// The library's own ordered parse, for comparison (kept to a size it finishes).
static void BM_LibraryOrderedParseManyKeys(benchmark::State &state) {
    const std::string text = ManyKeys(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryOrderedParseManyKeys)->RangeMultiplier(4)->Range(5000, 20000)->Complexity();

// The whole settings load: the shipped file, then an override of n keys merged over it.
static void BM_SettingsLoadManyKeys(benchmark::State &state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("furrow-json-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto over = dir / "settings.json";
    std::ofstream(over) << ManyKeys(state.range(0));
    const auto shipped = dir / "shipped.json";
    std::ofstream(shipped) << ManyKeys(state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::Settings::LoadFiles(shipped, over));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsLoadManyKeys)->RangeMultiplier(4)->Range(5000, 160000)->Complexity();

BENCHMARK_MAIN();
