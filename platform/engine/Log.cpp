#include "Log.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include "ThreadCheck.h"

namespace fw {
namespace {

// The level logs a line every frame, so memory keeps only the newest lines; indices stay
// absolute, so "since the last look" still works after old lines are dropped.
constexpr std::size_t kKeptLines = 100000;
constexpr auto kFlushEvery = std::chrono::seconds(1);

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    std::size_t dropped = 0; // lines before lines.front()
    std::filesystem::path path;
    int fd = -1;
    std::size_t fileBytes = 0;
    std::string fileBuf;                            // not yet written to the file
    std::string outBuf;                             // not yet written to standard output
    std::chrono::steady_clock::time_point oldest{}; // of what is buffered
    bool echo = true;
    bool verbose = false;

    ~LogState() {
        std::lock_guard lock(mutex);
        FlushLocked();
        CloseLocked();
    }

    static void WriteAll(int to, const std::string &text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(to, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // a full disk or a closed pipe: the line is lost, the game goes on
            done += static_cast<std::size_t>(n);
        }
    }

    void FlushLocked() {
        if (!outBuf.empty()) {
            std::fflush(stdout); // whatever others printed comes first
            WriteAll(STDOUT_FILENO, outBuf);
            outBuf.clear();
        }
        if (!fileBuf.empty()) {
            if (fd >= 0) {
                WriteAll(fd, fileBuf);
                fileBytes += fileBuf.size();
            }
            fileBuf.clear();
            if (fileBytes > Log::kMaxFileBytes)
                OpenLocked(path);
        }
    }

    void CloseLocked() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        fileBytes = 0;
    }

    // Keeps what the file held as "<name>.1" and starts it empty.
    void OpenLocked(const std::filesystem::path &p) {
        CloseLocked();
        path = p;
        if (p.empty())
            return;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) {
            std::filesystem::path old = p;
            old += ".1";
            // Removed first: renaming over a file makes ext4 start writing the renamed one out.
            std::filesystem::remove(old, ec);
            std::filesystem::rename(p, old, ec);
        }
        fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
};

LogState &State() {
    static LogState s;
    return s;
}

const char *Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    default:
        return "";
    }
}

} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(text)});
    if (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
        ++s.dropped;
    }
    const bool buffered = !s.fileBuf.empty() || !s.outBuf.empty();
    if (s.fd >= 0)
        s.fileBuf.append(Prefix(level)).append(text).push_back('\n');
    if (level != LogLevel::Info) {
        // At once, and after what was buffered, so the file keeps the order of the lines.
        s.FlushLocked();
        if (s.echo) {
            std::fflush(stdout);
            std::string line = std::string(Prefix(level)).append(text).append("\n");
            LogState::WriteAll(STDERR_FILENO, line);
        }
        return;
    }
    if (s.echo && s.verbose)
        s.outBuf.append(text).push_back('\n');
    if (s.fileBuf.empty() && s.outBuf.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!buffered)
        s.oldest = now;
    else if (now - s.oldest >= kFlushEvery)
        s.FlushLocked();
}

void Log::Flush() {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
}

void Log::FlushIfDue() {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    if ((!s.fileBuf.empty() || !s.outBuf.empty()) &&
        std::chrono::steady_clock::now() - s.oldest >= kFlushEvery)
        s.FlushLocked();
}

std::vector<LogLine> Log::Lines() {
    return LinesSince(0);
}

std::vector<LogLine> Log::LinesSince(std::size_t from) {
    FW_MAIN_THREAD_ONLY("Log::LinesSince");
    auto &s = State();
    std::lock_guard lock(s.mutex);
    const std::size_t skip = from > s.dropped ? from - s.dropped : 0;
    if (skip >= s.lines.size())
        return {};
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(skip), s.lines.end()};
}

std::size_t Log::Count() {
    FW_MAIN_THREAD_ONLY("Log::Count");
    auto &s = State();
    std::lock_guard lock(s.mutex);
    return s.dropped + s.lines.size();
}

bool Log::Contains(std::string_view fragment) {
    FW_MAIN_THREAD_ONLY("Log::Contains");
    auto &s = State();
    std::lock_guard lock(s.mutex);
    for (auto &l : s.lines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Log::Clear() {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.dropped = 0;
}

void Log::SetFile(const std::filesystem::path &path) {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
    s.OpenLocked(path);
}

void Log::SetEcho(bool toTerminal) {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
    s.echo = toTerminal;
}

void Log::SetVerbose(bool everyLine) {
    auto &s = State();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
    s.verbose = everyLine;
}

namespace {

void OnFatalSignal(int sig) {
    // Only write(2) here; the buffers may be mid-change if the crash came from the log itself,
    // so this writes what it can and no more.
    auto &s = State();
    if (s.fd >= 0 && !s.fileBuf.empty())
        (void)::write(s.fd, s.fileBuf.data(), s.fileBuf.size());
    if (!s.outBuf.empty())
        (void)::write(STDOUT_FILENO, s.outBuf.data(), s.outBuf.size());
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void Log::InstallCrashHandler() {
    State(); // exists before any signal
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction sa {};
        sa.sa_handler = OnFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sig, &sa, nullptr);
    }
}

} // namespace fw
