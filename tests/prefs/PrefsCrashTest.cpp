// A game killed mid-write must never lose a key it had already been told was saved, nor
// leave a file that needs moving aside.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/prefs/PrefsTestUtil.h"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

std::string Key(int round, int i) {
    return "r" + std::to_string(round) + "/k" + std::to_string(i);
}

// Child side: report each value only after SetInt returned, i.e. after it was committed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path &dataDir, int round, int out) {
    Log::SetEcho(false);
    if (PlayerPrefs::Open(dataDir))
        _exit(2);
    for (int i = 0;; ++i) {
        PlayerPrefs::SetInt(Key(round, i), i);
        if (write(out, &i, sizeof i) != sizeof i)
            _exit(3);
        // Now and then a checkpoint, so some kills land in the middle of one.
        if (i % 400 == 399)
            PlayerPrefs::Save();
    }
}

// One read while the child runs (it never stops writing), everything left once it is dead.
void ReadInts(int fd, std::string &bytes, bool toEnd) {
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return;
        if (!toEnd)
            return;
    }
}

TEST(PrefsCrash, CommittedKeysSurviveSigkill) {
    test::TempDir dir;
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::map<std::string, int> committed;
    constexpr int kRounds = 40;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Mostly mid-stream kills, some right at start-up while the file is being opened.
        const int maxDelayUs = round % 5 == 0 ? 3000 : 80000;
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng));

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), round, fds[1]);
        }
        close(fds[1]);

        // Keep draining so the child never stalls on a full pipe.
        std::string bytes;
        const auto deadline = Clock::now() + delay;
        for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
            pollfd p{fds[0], POLLIN, 0};
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            if (poll(&p, 1, static_cast<int>(ms.count())) > 0 && (p.revents & POLLIN))
                ReadInts(fds[0], bytes, false);
            else if (p.revents & POLLHUP)
                break;
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ReadInts(fds[0], bytes, true);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);

        ASSERT_EQ(bytes.size() % sizeof(int), 0u);
        const int count = static_cast<int>(bytes.size() / sizeof(int));
        for (int i = 0; i < count; ++i) {
            int v;
            std::memcpy(&v, bytes.data() + i * sizeof(int), sizeof v);
            ASSERT_EQ(v, i);
            committed[Key(round, i)] = i;
        }

        if (!std::filesystem::exists(file)) {
            ASSERT_TRUE(committed.empty()) << "killed before the file existed";
            continue;
        }
        ASSERT_EQ(test::IntegrityCheck(file), "ok");
        Log::Clear();
        PrefsStore store;
        ASSERT_EQ(store.Open(file), std::nullopt);
        ASSERT_FALSE(Log::Contains("damaged")) << "a killed writer must not damage the file";
        std::size_t missing = 0;
        for (const auto &[key, value] : committed)
            missing += store.GetInt(key, -1) != value;
        ASSERT_EQ(missing, 0u) << "of " << committed.size() << " committed keys";
    }
    EXPECT_GT(committed.size(), 0u);
}

} // namespace
} // namespace fw
