// furrow-check-layout: the layout check from the command line. Exit 0 when every screen passes,
// 1 with one line per problem, 2 for a bad argument or an unreadable file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LayoutCheck.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

const char *kUsage =
    "usage: furrow-check-layout [--content FILE] [--layout FILE] [--patch FILE] [--font FILE]\n"
    "  --content FILE  the content file (default: the shipped data/content.json)\n"
    "  --layout FILE   the layout file (default: the shipped data/layout.json)\n"
    "  --patch FILE    a JSON merge patch laid over the layout first (to try a change)\n"
    "  --font FILE     the font texts are measured with (default: DejaVu Sans)\n";

// Reads the whole file in one go and in binary mode, so the bytes reach the JSON parser without
// newline translation. A file that cannot be opened throws with its path in the message, while an
// empty file simply gives an empty string.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw scenes::ContentError(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char **argv) {
    // The defaults go in first, so an option only has to overwrite its string. The patch starts
    // empty, which later means that no patch is applied.
    std::string content = scenes::Content::DefaultFile().string();
    std::string layout = scenes::Layout::DefaultFile().string();
    std::string patch, font = scenes::TextMetrics::DefaultFont().string();
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Points at the string the option sets, or is null for an unknown option. With "--font
        // a.ttf", i = 0 picks font, ++i moves to 1 for the value, and the loop goes on at 2.
        std::string *slot = args[i] == "--content"  ? &content
                            : args[i] == "--layout" ? &layout
                            : args[i] == "--patch"  ? &patch
                            : args[i] == "--font"   ? &font
                                                    : nullptr;
        // Must come before args[++i] below: an option standing last has no value, and the read
        // would run past the end of the list.
        if (!slot || i + 1 >= args.size()) {
            std::cerr << "furrow-check-layout: "
                      << (slot ? args[i] + " needs a value" : "unknown option '" + args[i] + "'")
                      << "\n"
                      << kUsage;
            return 2;
        }
        *slot = args[++i];
    }
    fw::Log::SetEcho(false);
    try {
        scenes::Content c = scenes::Content::Load(content);
        if (patch.empty()) {
            c.layout = scenes::Layout::Load(layout);
        } else {
            nlohmann::json merged, over;
            try {
                merged = nlohmann::json::parse(Read(layout));
                over = nlohmann::json::parse(Read(patch));
            } catch (const nlohmann::json::exception &e) {
                // One handler covers both parses, so the message names both files and leaves the
                // detail to e.what().
                throw scenes::ContentError(layout + " or " + patch + ": not valid JSON (" +
                                           e.what() + ")");
            }
            // In a merge patch objects merge key by key, null removes a key, and an array replaces
            // the old one whole.
            merged.merge_patch(over);
            c.layout = scenes::Layout::Parse(merged.dump(), "layout.json with " + patch);
        }
        const scenes::TextMetrics metrics(font);
        fw::PlayerPrefs::OpenInMemory();
        const scenes::LayoutReport report = scenes::CheckLayout(c, metrics);
        fw::PlayerPrefs::Close();
        for (const std::string &p : report.panels)
            std::cout << p << "\n";
        for (const std::string &p : report.problems)
            std::cout << "problem: " << p << "\n";
        std::cout << "layout check: " << report.panels.size() << " panels on "
                  << scenes::CheckedScreens().size() << " screens, " << report.problems.size()
                  << " problems\n";
        // Layout problems end with 1, while exceptions caught below end with 2, so a script can
        // tell a failed check from one that could not run.
        return report.ok() ? 0 : 1;
    } catch (const std::exception &e) {
        std::cerr << "furrow-check-layout: " << e.what() << "\n";
        return 2;
    }
}
