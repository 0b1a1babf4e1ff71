#pragma once
// The engine log: one line per call, kept in memory for tests and scripts, echoed to standard
// output and appended to a file in the data folder. Safe to call from any thread.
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

    // Append to this file from now on (empty path closes it). Fails quietly: the log must
    // never take the game down.
    static void SetFile(const std::filesystem::path& path);
    static void SetEcho(bool toStdout);
};

} // namespace fw
