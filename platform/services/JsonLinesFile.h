#pragma once
// An append-only file of JSON lines: one line per call, flushed at once so nothing is lost if
// the game is killed. Failures to write are logged once and never thrown: reporting must not
// take the game down. Safe to call from any thread.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace fw {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path &File() const { return file_; }
    // One JSON object already written as text, without a line break.
    void Append(const std::string &line);

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    std::ofstream out_;
    bool failing_ = false;
};

// The current UTC time as "2024-05-01T12:00:00.250Z" (from Clock, which tests can fix).
std::string UtcTimestamp();

} // namespace fw
