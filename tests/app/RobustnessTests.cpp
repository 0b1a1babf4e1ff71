// Bad files, bad flags and a disk that refuses writes, each through the game's own entry point in
// a child process (what main() runs), with its exit code and its words to the player checked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "platform/engine/Paths.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Named per file, so folders of different test programs never meet.
struct TempDir : testing_files::TempDir {
    // The tag goes into the folder's name; each test makes its own instance, so no test sees
    // another's files.
    TempDir() : testing_files::TempDir("robust") {}
};

// What a child run left behind. The code starts at -1, which no exit status can equal, so a Result
// that was never filled in cannot pass a check for 0, 1 or 2.
struct Result {
    int code = -1;
    std::string output; // standard output and error together
};

// How to start one run. The constructor's defaults let a test give only the arguments, as in
// Play({{"--headless"}}), and add a content folder, a child hook or a closed standard input when
// it needs them.
struct Launch {
    Launch(std::vector<std::string> a, fs::path content = {}, std::function<void()> child = {},
           bool noStdin = false)
        : args(std::move(a)), contentDir(std::move(content)), inChild(std::move(child)),
          closeStdin(noStdin) {}
    std::vector<std::string> args;
    fs::path contentDir;           // empty: the shipped data/
    // Called in the child just before the game starts, so a limit or signal setting it makes dies
    // with that child and never touches the test process.
    std::function<void()> inChild; // e.g. a file size limit
    bool closeStdin;
};

// Runs the game in a child; a run that has not ended after a minute counts as a hang.
Result Play(const Launch &run) {
    // One pipe carries both streams, so messages arrive in the order the child wrote them.
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // A closed standard input makes reads fail, while /dev/null gives an immediate end of
        // file. The two must lead to different messages, and neither lets the child wait for
        // typing at a terminal.
        if (run.closeStdin)
            close(STDIN_FILENO);
        else if (int null = open("/dev/null", O_RDONLY); null >= 0)
            dup2(null, STDIN_FILENO);
        // Set after the fork, so the override exists only in the child and the next run starts
        // from the shipped folder again.
        if (!run.contentDir.empty())
            fw::Paths::SetContentDir(run.contentDir);
        if (run.inChild)
            run.inChild();
        std::vector<std::string> args = {"furrow"};
        args.insert(args.end(), run.args.begin(), run.args.end());
        // The pointers lead into the strings of args, so they are taken only once args is
        // complete; growing it later could move the strings. The closing null is not counted in
        // the argument count, as for main().
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int code = furrow::RunApp(static_cast<int>(args.size()), argv.data());
        // _exit skips the stream flushing and exit handlers that exit would run, which keeps the
        // test program's own cleanup from running in the child. Buffered output must therefore be
        // flushed by hand, or the last messages would be lost.
        std::fflush(nullptr);
        std::cout.flush();
        std::cerr.flush();
        _exit(code);
    }
    // The parent must give up its own write end. While it stayed open, read would never report end
    // of file after the child ended, and every run would last until the deadline.
    close(out[1]);
    Result r;
    // One deadline covers the whole run, not each read, so a game that prints forever is stopped
    // as well as a silent one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buf[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            // Killing comes before the waitpid below, which would otherwise block on a child that
            // never ends.
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the game hung";
            break;
        }
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        r.output.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 2 gives 2. A death by signal gives 128 plus its number, so the SIGKILL above
    // shows as 137 and a crash cannot be mistaken for the game's own error codes.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// The bytes come back unchanged; a file that cannot be opened gives an empty string, not an error.
std::string Shipped(const std::string &name) {
    std::ifstream in(fs::path(FURROW_CONTENT_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the shipped data/ with one file replaced.
fs::path ContentWith(const TempDir &dir, const std::string &name, const std::string &text) {
    const fs::path content = dir.path / "content";
    fs::create_directories(content);
    for (const char *f : {"settings.json", "content.json"})
        dir.Write("content/" + std::string(f), Shipped(f));
    // Written last, so that the replacement lands over the shipped copy of the same name.
    dir.Write("content/" + name, text);
    return content;
}

// Nested(2) gives {"a": {"a": 1}}: each level opens one object, and the same number of braces
// closes them.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "{\"a\": ";
    return s + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

TEST(Robustness, EveryUnusableSettingsFileIsAClearErrorWithExit1) {
    struct Case {
        std::string name;
        std::function<void(const fs::path &file)> make;
        std::string message;
    };
    // 1e999 lies past the largest double, and column 32 is where it begins. Opening a FIFO for
    // reading normally blocks until a writer comes, so a game that did not check the file type
    // first would hang here. The escape in the last key is JSON text; only parsing turns it into a
    // raw 0x1B byte, which the message must spell out.
    const std::vector<Case> cases = {
        {"too large a number",
         [](const fs::path &f) {
             std::ofstream(f) << R"({"ads": {"mediation": {"fill": 1e999}}})";
         },
         "settings.json is not valid JSON (line 1, column 32: number overflow parsing '1e999')"},
        {"a folder", [](const fs::path &f) { fs::create_directories(f); },
         "settings.json cannot be read: it is a folder, not a file"},
        {"a FIFO", [](const fs::path &f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "settings.json cannot be read: it is not a regular file"},
        {"deep nesting", [](const fs::path &f) { std::ofstream(f) << Nested(50'000); },
         "settings.json nests deeper than 32 levels"},
        {"an unknown top-level key",
         [](const fs::path &f) { std::ofstream(f) << R"({"adds": {}})"; },
         "settings.json: adds is not a setting"},
        {"an unknown services key",
         [](const fs::path &f) { std::ofstream(f) << R"({"services": {"remote": {}}})"; },
         "settings.json: services.remote is not a setting of services"},
        {"ads not an object", [](const fs::path &f) { std::ofstream(f) << R"({"ads": 5})"; },
         "settings.json: ads must be an object"},
        {"raw bytes in a key",
         [](const fs::path &f) { std::ofstream(f) << R"({"a\u001b[31m": 1})"; },
         "settings.json: a\\x1B[31m is not a setting"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since some leave a folder or a FIFO where the next one
        // writes a plain file.
        TempDir dir;
        c.make(dir.path / "settings.json");
        const Result r = Play({{"--headless", "--data-dir", dir.path.string(), "--frames", "1"}});
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("furrow: settings.json: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "raw bytes reached the terminal";
    }
}

TEST(Robustness, AContentNumberPastDoubleRangeIsAClearErrorWithExit1) {
    TempDir dir;
    std::string content = Shipped("content.json");
    const auto at = content.find("\"typing_speed\"");
    ASSERT_NE(at, std::string::npos);
    const auto colon = content.find(':', at) + 1;
    // Cuts from just after the colon to the next comma or brace, so "typing_speed": 5, would
    // become "typing_speed": 1e999, with the rest of the file intact.
    content.replace(colon, content.find_first_of(",}", colon) - colon, " 1e999");
    const Result r = Play({{"--headless", "--data-dir", (dir.path / "d").string(), "--frames", "1"},
                           ContentWith(dir, "content.json", content)});
    EXPECT_EQ(r.code, 1) << r.output;
    // The line number is left open because it depends on the layout of the shipped file.
    EXPECT_NE(r.output.find("content.json is not valid JSON (line "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("number overflow parsing '1e999'"), std::string::npos) << r.output;
}

TEST(Robustness, BadFlagsAndUnreadableScriptsAreClearErrors) {
    TempDir dir;
    struct Case {
        Launch run;
        int code;
        std::string message;
    };
    const std::string data = (dir.path / "d").string();
    fs::create_directories(dir.path / "folder.script");
    // Code 2 means the run could not start on its flags or script, 1 that a script command failed,
    // 0 that all passed. The byte order mark is a literal of its own because a hex escape takes
    // every hex digit after it, and the f of "frames" is one. The bad script must have all three
    // faulty lines reported in one go.
    const std::vector<Case> cases = {
        {{{"--headless", "--data-dir", "", "--frames", "1"}},
         2,
         "furrow: --data-dir needs a folder name, got an empty one"},
        {{{"--data-dir", data, "--script", (dir.path / "folder.script").string()}},
         2,
         "folder.script' cannot be read: it is a folder, not a file"},
        {{{"--data-dir", data, "--script", "-"}, {}, {}, true},
         2,
         "furrow: standard input is closed: no script to read"},
        {{{"--data-dir", data, "--script", "-"}},
         2,
         "furrow: the script on standard input is empty"},
        {{{"--data-dir", data, "--script",
           dir.Write("bom.script", "\xEF\xBB\xBF"
                                   "frames 1\n")
               .string()}},
         0,
         "script: 1 commands passed"},
        {{{"--data-dir", data, "--script",
           dir.Write("bad.script", "frames 1\nfly \x1b[2J\xff\ndrive 1 0 1e30\ndrive 2 0 1\n")
               .string()}},
         2,
         "line 2: unknown command 'fly': fly \\x1B[2J\\xFF\n"
         "script: line 3: seconds 1e30 must be above 0 and at most 86400 (usage: drive THROTTLE "
         "STEER SECONDS): drive 1 0 1e30\n"
         "script: line 4: throttle 2 must lie in -1..1"},
        {{{"--data-dir", data, "--script",
           dir.Write("fails.script", "expect-log \x1b[31m\xff\n").string()}},
         1,
         "script: line 1 failed: expect-log \\x1B[31m\\xFF\n"
         "  expected: a log line containing \"\\x1B[31m\\xFF\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = Play(c.run);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "raw bytes reached the terminal";
    }
}

// The process may write no file past `bytes`: the disk is full as far as the game can tell.
std::function<void()> DiskFullAfter(rlim_t bytes) {
    // By default SIGXFSZ kills the process. Ignored, it leaves the write to fail with an error the
    // game can handle. The limit covers regular files and not pipes, so the messages still reach
    // the test.
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

TEST(Robustness, SavesThatCouldNotBeWrittenEndTheRunWithAnError) {
    TempDir dir;
    const fs::path data = dir.path / "d";
    std::string lines = "frames 1\n";
    // With the first line this makes 301 commands. The script is written by the parent, which has
    // no limit.
    for (int i = 0; i < 300; ++i)
        lines += "set-pref int key" + std::to_string(i) + " " + std::to_string(i) + "\n";
    const fs::path script = dir.Write("s.script", lines);
    const Result r = Play({{"--headless", "--data-dir", data.string(), "--script", script.string()},
                           {},
                           DiskFullAfter(64 * 1024)});
    // Each command passed, yet the exit code is 1: changes that stayed in memory must not look
    // like a success.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("script: 301 commands passed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("saved change(s) could not be written to '" +
                            (data / "prefs.db").string() + "'"),
              std::string::npos)
        << r.output;
}

TEST(Robustness, AFullDiskAtStartNamesTheFolderAndTheFreeSpace) {
    TempDir dir;
    const fs::path data = dir.path / "d";
    // With a limit of 0 not even the first byte of a file can be written, so the run fails at the
    // start and not when saving later.
    const Result r =
        Play({{"--headless", "--data-dir", data.string(), "--frames", "1"}, {}, DiskFullAfter(0)});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot save preferences in the data folder '" + data.string() + "'"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(" KiB free there"), std::string::npos) << r.output;
}

} // namespace
