// The buffered log: what reaches the file and the terminal, and when; the file kept from the
// previous run and the fresh start past the size limit.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

using namespace fw;

namespace {

// A file that cannot be opened reads as an empty string, so the comparison in the test fails
// instead of an exception being thrown.
std::string Read(const std::filesystem::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id in the directory name keeps test runs going on at the same time apart. Log is
// static, so TearDown has to undo file, echo and verbosity for the tests that follow.
struct LogFile : ::testing::Test {
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::Clear();
    }
    void TearDown() override {
        // Comes before remove_all because closing the file may still write buffered lines into the
        // directory.
        Log::SetFile({});
        Log::SetEcho(true);
        Log::SetVerbose(false);
        Log::Clear();
        std::filesystem::remove_all(dir);
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("furrow-log-" + std::to_string(::getpid()));
    // Built from `dir`, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path file = dir / "furrow.log";
};

} // namespace

TEST_F(LogFile, WarningsAndErrorsReachTheFileAtOnceAfterWhatCameBefore) {
    Log::SetEcho(false);
    Log::SetFile(file);
    Log::Info("one");
    Log::Warning("two");
    EXPECT_EQ(Read(file), "one\n[warning] two\n");
    Log::Info("three");
    Log::Error("four");
    EXPECT_EQ(Read(file), "one\n[warning] two\nthree\n[error] four\n");
    Log::Info("five");
    Log::Flush();
    EXPECT_EQ(Read(file), "one\n[warning] two\nthree\n[error] four\nfive\n");
    EXPECT_EQ(Log::Lines().size(), 5u) << "the in-memory log sees every line";
}

TEST_F(LogFile, ThePreviousRunIsKeptAsDotOne) {
    // SetFile moves this file over the older furrow.log.1, whose text is lost; a single previous
    // run is kept.
    std::ofstream(file) << "last run\n";
    std::ofstream(dir / "furrow.log.1") << "the run before\n";
    Log::SetEcho(false);
    Log::SetFile(file);
    Log::Info("this run");
    Log::SetFile({}); // closing writes out what is buffered
    EXPECT_EQ(Read(file), "this run\n");
    EXPECT_EQ(Read(dir / "furrow.log.1"), "last run\n");
}

TEST_F(LogFile, PastTheLimitANewFileStarts) {
    Log::SetEcho(false);
    Log::SetFile(file);
    const std::string line(1023, 'x'); // 1 KiB with the newline
    const std::size_t lines = Log::kMaxFileBytes / 1024;
    for (std::size_t i = 0; i < lines; ++i)
        Log::Info(line);
    // Adds 15 bytes to the full file. The switch happens only when later text is written, so this
    // line still ends up in the old file and "fresh" stands alone in the new one.
    Log::Warning("over"); // flushes; the file is now past the limit
    Log::Info("fresh");
    Log::Flush();
    EXPECT_EQ(Read(file), "fresh\n");
    const auto old = dir / "furrow.log.1";
    EXPECT_EQ(std::filesystem::file_size(old),
              lines * 1024 + std::string("[warning] over\n").size());
}

TEST_F(LogFile, TheTerminalShowsWarningsAndErrorsUnlessVerbose) {
    struct Case {
        bool verbose;
        std::string out, err;
    };
    const Case cases[] = {
        {false, "", "[warning] w\n[error] e\n"},
        {true, "i\n", "[warning] w\n[error] e\n"},
    };
    for (const auto &c : cases) {
        Log::SetEcho(true);
        Log::SetVerbose(c.verbose);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Log::Info("i");
        Log::Warning("w");
        Log::Error("e");
        // Buffered terminal output must be out before the capture ends, or it would be missing
        // from this case and show up in the next.
        Log::Flush();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.out) << "verbose " << c.verbose;
        EXPECT_EQ(err, c.err) << "verbose " << c.verbose;
    }
    // Two passes of three lines each: the info line is stored even when the terminal does not show
    // it.
    EXPECT_EQ(Log::Lines().size(), 6u);
}
