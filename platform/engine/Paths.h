#pragma once
// Where saved data and shipped content live. The data folder follows the usual per-user
// convention ($XDG_DATA_HOME/furrow, else ~/.local/share/furrow) without needing SDL.
#include <filesystem>

namespace fw {

class Paths {
public:
    static std::filesystem::path DefaultDataDir();
    static const std::filesystem::path &DataDir();
    static void SetDataDir(std::filesystem::path dir);

    // The shipped data/ folder (settings and content JSON).
    static const std::filesystem::path &ContentDir();
    static void SetContentDir(std::filesystem::path dir);
};

} // namespace fw
