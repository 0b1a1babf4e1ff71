#include "Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

#include "ThreadCheck.h"

namespace fw {
namespace {

// The level logs a line every frame, so memory keeps only the newest lines; indices stay
// absolute, so "since the last look" still works after old lines are dropped.
constexpr std::size_t kKeptLines = 100000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    std::size_t dropped = 0; // lines before lines.front()
    std::ofstream file;
    bool echo = true;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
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

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(text)});
    if (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
        ++s.dropped;
    }
    if (s.echo) {
        auto& out = level == LogLevel::Info ? std::cout : std::cerr;
        out << Prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        s.file.flush();
    }
}

std::vector<LogLine> Log::Lines() { return LinesSince(0); }

std::vector<LogLine> Log::LinesSince(std::size_t from) {
    FW_MAIN_THREAD_ONLY("Log::LinesSince");
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::size_t skip = from > s.dropped ? from - s.dropped : 0;
    if (skip >= s.lines.size())
        return {};
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(skip), s.lines.end()};
}

std::size_t Log::Count() {
    FW_MAIN_THREAD_ONLY("Log::Count");
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.dropped + s.lines.size();
}

bool Log::Contains(std::string_view fragment) {
    FW_MAIN_THREAD_ONLY("Log::Contains");
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& l : s.lines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Log::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.dropped = 0;
}

void Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open())
        s.file.close();
    if (!path.empty())
        s.file.open(path, std::ios::app);
}

void Log::SetEcho(bool toStdout) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStdout;
}

} // namespace fw
