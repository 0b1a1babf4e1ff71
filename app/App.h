#pragma once
#include <optional>
#include <string>
#include <vector>

namespace furrow {

struct AppOptions {
    bool headless = false;
    std::string dataDir;  // empty: the default data folder
    int frames = -1;      // headless: stop after this many frames (-1: until quit)
    std::string script;   // headless: script file, "-" for standard input
    bool help = false;    // print the usage and stop
    bool version = false; // print the version and stop
    bool verbose = false; // echo every log line, not only warnings and errors
    // Window screenshot: the PNG to write after `at` seconds of fixed frames, the window size.
    std::string screenshot;
    float at = -1.0f;
    int width = 0, height = 0;
};

// Parses the command line; on a bad flag returns nothing and fills `error`.
std::optional<AppOptions> ParseArgs(const std::vector<std::string> &args, std::string &error);
std::string Usage();
std::string Version(); // "furrow 0.1.0"
int RunApp(int argc, char **argv);

} // namespace furrow
