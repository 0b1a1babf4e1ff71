#pragma once
// The engine log: one line per call, kept in memory for tests and scripts, appended to a file in
// the data folder and echoed to the terminal (warnings and errors; every line when verbose).
// Writes are buffered: warnings and errors go out at once, the rest at least once a second
// (checked at each line and each frame), at scene loads, on Flush and at exit. Safe to call from
// any thread.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Snapshot of the kept lines since the last Clear (the newest 100,000).
    static std::vector<LogLine> Lines();
    // Lines from index `from` on; used by checks that read "since the last look".
    static std::vector<LogLine> LinesSince(std::size_t from);
    // Lines written since the last Clear, dropped ones included.
    static std::size_t Count();
    static bool Contains(std::string_view fragment);
    static void Clear();

    // Write to this file from now on (empty path closes it). An existing file is kept as
    // "<name>.1", replacing the one before; past kMaxFileBytes the log starts a new file the same
    // way. Fails quietly: the log must never take the game down.
    static void SetFile(const std::filesystem::path &path);
    static constexpr std::size_t kMaxFileBytes = 10u << 20;
    // Terminal echo: off silences it; verbose echoes every line, not only warnings and errors.
    static void SetEcho(bool toTerminal);
    static void SetVerbose(bool everyLine);

    // Writes out what is buffered.
    static void Flush();
    // Flushes when the oldest buffered line is a second old.
    static void FlushIfDue();
    // On a fatal signal, writes out what is buffered, then lets the signal take its course.
    static void InstallCrashHandler();
};

} // namespace fw
