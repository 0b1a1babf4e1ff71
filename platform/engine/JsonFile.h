#pragma once
// The one way the game reads a JSON file (settings, content, levels, layouts, the stored remote
// answer). Whatever is wrong with the file ends as one JsonFileError whose text starts with the
// caller's name for it, e.g. "content.json: /x/content.json is not valid JSON (line 3, column 9:
// number overflow parsing '1e999')". Only regular files are read, and the size and nesting
// limits are checked before parsing, so a directory, a FIFO, a huge or a deeply nested file is a
// message, never a hang or a stack overflow. Parsing is linear in the file, ordered or not.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fw {

class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JsonLimits {
    std::size_t maxBytes = 4u << 20;
    int maxDepth = 64;          // nested objects and lists
    bool allowComments = false; // "//" and "/* */"
};

// `what` starts every message: "settings.json: /path/settings.json" or just the path.
nlohmann::json ReadJsonFile(const std::filesystem::path &path, std::string_view what,
                            const JsonLimits &limits = {});
// Keeps each object's keys in the file's order.
nlohmann::ordered_json ReadOrderedJsonFile(const std::filesystem::path &path, std::string_view what,
                                           const JsonLimits &limits = {});

// The same checks on text already in memory (a UTF-8 byte-order mark is skipped).
nlohmann::json ParseJsonText(std::string_view text, std::string_view what,
                             const JsonLimits &limits = {});
nlohmann::ordered_json ParseOrderedJsonText(std::string_view text, std::string_view what,
                                            const JsonLimits &limits = {});

// The bytes of a regular file of at most `maxBytes`; throws JsonFileError("<what> ...").
std::string ReadRegularFile(const std::filesystem::path &path, std::string_view what,
                            std::size_t maxBytes);

// Text safe to print: valid UTF-8 stays, control characters and stray bytes become \xNN.
std::string Printable(std::string_view text);

} // namespace fw
