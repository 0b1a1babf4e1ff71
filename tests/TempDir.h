/*
 * Gives a test a scratch folder that lives as long as its TempDir object.
 */
#pragma once
// A folder of its own per test (ctest runs cases side by side), removed at the end.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testing_files {

// Not copyable, because the first copy destroyed would delete the folder under the other.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string &what) {
        static std::atomic<int> n{0};
        // The process id separates parallel processes and the counter separates objects within
        // one.
        path = std::filesystem::temp_directory_path() /
               ("furrow-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // Creates missing parent folders, so a name like "a/b.txt" works.
    std::filesystem::path Write(const std::string &name, const std::string &text) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

} // namespace testing_files
