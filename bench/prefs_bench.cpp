// Costs of the preference store on a real file: a committed set and a cached get.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace fw;

namespace {

// A store in its own temp folder, removed afterwards.
struct TempStore {
    TempStore() {
        dir = std::filesystem::temp_directory_path() /
              ("furrow-prefs-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::SetEcho(false);
        ok = !store.Open(dir / "prefs.db");
    }
    ~TempStore() {
        store.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    PrefsStore store;
    bool ok = false;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("farm.field" + std::to_string(i) + ".crop");
    return keys;
}

} // namespace

// One SetInt: an autocommitted upsert into the WAL plus the cache update.
static void BM_PrefsSetInt(benchmark::State &state) {
    TempStore t;
    if (!t.ok) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys(100);
    int i = 0;
    for (auto _ : state) {
        t.store.SetInt(keys[static_cast<std::size_t>(i % 100)], i);
        ++i;
    }
}
BENCHMARK(BM_PrefsSetInt);

// One GetInt from a store holding 1,000 keys.
static void BM_PrefsGetInt(benchmark::State &state) {
    TempStore t;
    if (!t.ok) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys(1000);
    for (int i = 0; i < 1000; ++i)
        t.store.SetInt(keys[static_cast<std::size_t>(i)], i);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.store.GetInt(keys[i], -1));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_PrefsGetInt);

BENCHMARK_MAIN();
