// A game killed mid-write must never lose a change it had already been told was saved, must
// never keep half of a transaction, and must never leave a file that needs moving aside. Each
// round kills the writer at a random point after a known commit and reopens the file the way
// the game does, before any other connection could checkpoint the WAL away.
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
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace fw {
namespace {

using Model = std::map<std::string, PrefValue>;

// The i-th change of a round, the same in the writer and the checker: ints, floats, strings,
// deletes and batches, over a small set of keys so that most writes overwrite.
struct Op {
    PrefsBatch batch; // one write, or several for a transaction
    std::string erase;
};

Op MakeOp(unsigned round, int i) {
    std::mt19937 rng(round * 100'003u + static_cast<unsigned>(i));
    auto key = [&] { return "k" + std::to_string(rng() % 40); };
    Op op;
    switch (rng() % 8) {
    case 0:
    case 1:
        op.batch.SetInt(key(), static_cast<int>(rng()));
        break;
    case 2:
        op.batch.SetFloat(key(), static_cast<float>(rng() % 100000) / 7.0f);
        break;
    case 3:
        op.batch.SetString(key(), std::string(rng() % 300, static_cast<char>('a' + rng() % 26)));
        break;
    case 4:
        op.erase = key();
        break;
    default: // a purchase-like transaction
        for (int n = 2 + static_cast<int>(rng() % 4); n > 0; --n)
            op.batch.SetInt(key(), static_cast<int>(rng()));
        break;
    }
    return op;
}

void ApplyToModel(Model &m, const Op &op) {
    if (!op.erase.empty())
        m.erase(op.erase);
    for (const auto &[k, v] : op.batch.writes)
        m[k] = v;
}

void ApplyToStore(const Op &op) {
    if (!op.erase.empty())
        PlayerPrefs::DeleteKey(op.erase);
    else if (op.batch.writes.size() == 1)
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                const std::string &k = op.batch.writes[0].first;
                if constexpr (std::is_same_v<T, int>)
                    PlayerPrefs::SetInt(k, v);
                else if constexpr (std::is_same_v<T, float>)
                    PlayerPrefs::SetFloat(k, v);
                else
                    PlayerPrefs::SetString(k, v);
            },
            op.batch.writes[0].second);
    else
        PlayerPrefs::Apply(op.batch);
}

// Child: report each op's number only after the store returned from it, i.e. it was committed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path &dataDir, unsigned round, int out) {
    Log::SetEcho(false);
    if (PlayerPrefs::Open(dataDir))
        _exit(2);
    for (int i = 0;; ++i) {
        ApplyToStore(MakeOp(round, i));
        if (PlayerPrefs::Store().Unsaved() != 0)
            _exit(4);
        if (write(out, &i, sizeof i) != sizeof i)
            _exit(3);
        // Now and then a checkpoint, so some kills land in the middle of one.
        if (i % 97 == 96)
            PlayerPrefs::Save();
    }
}

// Reads what has arrived; blocks until the writer's end is closed when `toEnd`.
void Drain(int fd, std::string &bytes, bool toEnd) {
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

// Which keys of the reopened store differ from `m`, at most a few for the message.
std::string Differences(const Model &m) {
    const PrefsStore &s = PlayerPrefs::Store();
    std::string out;
    int shown = 0;
    for (const auto &[k, v] : m) {
        const auto type = s.TypeOf(k);
        const bool same = type && static_cast<std::size_t>(*type) == v.index() + 1 &&
                          std::visit(
                              [&](const auto &want) {
                                  using T = std::decay_t<decltype(want)>;
                                  if constexpr (std::is_same_v<T, int>)
                                      return s.GetInt(k) == want;
                                  else if constexpr (std::is_same_v<T, float>)
                                      return s.GetFloat(k) == want;
                                  else
                                      return s.GetString(k) == want;
                              },
                              v);
        if (!same && shown++ < 3)
            out += " " + k;
    }
    if (s.Size() != m.size())
        out +=
            " (" + std::to_string(s.Size()) + " keys, expected " + std::to_string(m.size()) + ")";
    return out;
}

// A kill tests the page cache, not the disk: in memory, where there is one, the syncs at each
// reopen and checkpoint cost nothing and the rounds stay quick.
std::filesystem::path FastFolder() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    return std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0
               ? shm
               : std::filesystem::temp_directory_path();
}

TEST(PrefsCrash, EveryCommittedChangeSurvivesSigkillAndTransactionsStayWhole) {
    test::TempDir dir(FastFolder());
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Model model; // what the file must hold: every round builds on the previous one
    constexpr int kRounds = 220;
    int inFlightLanded = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Kill after this commit, then a little later still, so the kill lands anywhere in
        // the next write (or, now and then, while the store is being opened).
        const int target = round % 10 == 0 ? -1 : static_cast<int>(rng() % 150);
        const int spinUs = static_cast<int>(rng() % 300);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), static_cast<unsigned>(round), fds[1]);
        }
        close(fds[1]);

        std::string bytes;
        while (static_cast<int>(bytes.size() / sizeof(int)) <= target) {
            pollfd p{fds[0], POLLIN, 10'000};
            if (poll(&p, 1, 10'000) <= 0 || !(p.revents & POLLIN))
                break;
            Drain(fds[0], bytes, false);
        }
        for (auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinUs);
             std::chrono::steady_clock::now() < until;) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        Drain(fds[0], bytes, true);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);

        ASSERT_EQ(bytes.size() % sizeof(int), 0u);
        const int committed = static_cast<int>(bytes.size() / sizeof(int));
        for (int i = 0; i < committed; ++i) {
            int v;
            std::memcpy(&v, bytes.data() + i * sizeof(int), sizeof v);
            ASSERT_EQ(v, i);
            ApplyToModel(model, MakeOp(static_cast<unsigned>(round), i));
        }
        // The op in flight at the kill may or may not have committed, but only as a whole.
        Model landed = model;
        ApplyToModel(landed, MakeOp(static_cast<unsigned>(round), committed));

        Log::Clear();
        ASSERT_EQ(PlayerPrefs::Open(dir.Path()), std::nullopt);
        ASSERT_FALSE(Log::Contains("damaged")) << "a killed writer must not damage the file";
        const std::string before = Differences(model);
        if (!before.empty()) {
            const std::string after = Differences(landed);
            ASSERT_EQ(after, "") << "after " << committed << " commits, differs from both the "
                                 << "committed state (" << before << ") and the next one";
            model = std::move(landed);
            ++inFlightLanded;
        }
        PlayerPrefs::Close(); // the writer of the next round must not share this connection
        ASSERT_TRUE(std::filesystem::exists(file) || model.empty());
    }
    EXPECT_EQ(test::IntegrityCheck(file), "ok");
    EXPECT_GT(model.size(), 0u);
    RecordProperty("in_flight_landed", inFlightLanded);
}

} // namespace
} // namespace fw
