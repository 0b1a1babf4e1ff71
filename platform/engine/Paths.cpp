/*
 * Keeps the data and content folders in function-local statics, created on first use and
 * replaceable through the setters. Nothing here creates a folder on disk.
 */
#include "Paths.h"

#include <cstdlib>

#ifndef FURROW_CONTENT_DIR
#define FURROW_CONTENT_DIR "data"
#endif

namespace fw {
namespace {
// The environment is read once, at first use; later changes to it have no effect on the stored
// path.
std::filesystem::path &DataDirRef() {
    static std::filesystem::path p = Paths::DefaultDataDir();
    return p;
}
std::filesystem::path &ContentDirRef() {
    static std::filesystem::path p = FURROW_CONTENT_DIR;
    return p;
}
} // namespace

std::filesystem::path Paths::DefaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "furrow";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "furrow";
    return std::filesystem::current_path() / "furrow-data";
}

// Returns a reference to the stored path, so a later SetDataDir changes what a kept reference
// sees.
const std::filesystem::path &Paths::DataDir() {
    return DataDirRef();
}
void Paths::SetDataDir(std::filesystem::path dir) {
    DataDirRef() = std::move(dir);
}
const std::filesystem::path &Paths::ContentDir() {
    return ContentDirRef();
}
void Paths::SetContentDir(std::filesystem::path dir) {
    ContentDirRef() = std::move(dir);
}

} // namespace fw
