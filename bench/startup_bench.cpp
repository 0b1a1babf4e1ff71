// Start-up to the first frame: the real binary, `--headless --frames 1`, on a data folder that
// an earlier run left (reused) and on an empty one (fresh). Peak resident size is the child's.
// StartPath runs the same start inside this process, without the program's loading.
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/App.h"

extern char **environ;

namespace {

// Runs the game once; returns its peak resident size in kilobytes, or -1 when it failed.
long RunOnce(const std::string &dataDir) {
    std::string bin = FURROW_BINARY;
    std::vector<std::string> args = {bin, "--headless", "--frames", "1", "--data-dir", dataDir};
    // These pointers go into the strings of args, so args must stay alive and unchanged until the
    // spawn has returned.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    // The argument array of a spawned program has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output; sending it to /dev/null keeps the game's
    // printing out of the benchmark report, while standard error stays inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and pid means nothing unless rc is 0.
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage with RUSAGE_CHILDREN would mix
    // all finished runs together. A child ended by a signal fails WIFEXITED and counts as a failed
    // run, just like a non-zero exit code.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void StartUp(benchmark::State &state) {
    const bool fresh = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("furrow-bench-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The reused case needs a folder that a complete run has filled, so one run happens here,
    // before the timed loop.
    if (!fresh && RunOnce(dir.string()) < 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        if (fresh) {
            // Emptying the folder is preparation, so the clock is stopped around it and only the
            // start itself is measured.
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            state.ResumeTiming();
        }
        const long kb = RunOnce(dir.string());
        if (kb < 0) {
            state.SkipWithError("the game failed");
            break;
        }
        // Keeps the largest run, not an average: runs of 90000, 94208 and 91000 KB report 94208 /
        // 1024 = 92 MB.
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(StartUp)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void StartPath(benchmark::State &state) {
    const bool fresh = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("furrow-bench-path-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string d = dir.string();
    std::vector<std::string> args = {"furrow", "--headless", "--frames", "1", "--data-dir", d};
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    auto run = [&] { return furrow::RunApp(static_cast<int>(argv.size()), argv.data()); };
    // As in StartUp, an untimed run fills the folder first. Later runs share this process, so
    // whatever the first one leaves in memory is still there for them.
    if (!fresh && run() != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            state.ResumeTiming();
        }
        if (run() != 0) {
            state.SkipWithError("the game failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StartPath)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
