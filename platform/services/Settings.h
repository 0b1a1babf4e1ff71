#pragma once
// Settings read once at start: the shipped data/settings.json, overridden key by key by a
// settings.json in the data folder (so a player or a test can change one value and keep the
// rest). Every read names its dotted key, so a bad value stops the start with a message the
// player can act on, e.g. "settings.json: ads.mediation.fill must be a number from 0 to 1".
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    using Json = nlohmann::ordered_json; // keeps the file's order (adapter lists depend on it)

    Settings() : root_(Json::object()) {}
    explicit Settings(Json root);

    // Paths::ContentDir()/settings.json, then Paths::DataDir()/settings.json over it.
    static Settings Load();
    // The shipped file must exist; the override file may be missing.
    static Settings LoadFiles(const std::filesystem::path &shipped,
                              const std::filesystem::path &overrides);
    // `over` merged into `base`: objects key by key, anything else replaced whole.
    static void Merge(Json &base, const Json &over);

    const Json &Root() const { return root_; }
    bool Has(std::string_view key) const;
    // The value under a dotted key ("ads.mediation.fill"); throws when it is missing.
    const Json &At(std::string_view key) const;
    std::vector<std::string> Keys(std::string_view key) const; // of an object
    // Fails on the first key of the object under `section` ("" for the top) not in `known`.
    void RejectUnknownKeys(std::string_view section,
                           std::initializer_list<std::string_view> known) const;

    double Number(std::string_view key, double min, double max) const;
    std::int64_t Int(std::string_view key, std::int64_t min, std::int64_t max) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    // A text that must be one of `names`.
    std::string OneOf(std::string_view key, std::initializer_list<std::string_view> names) const;

    // The error for `key`: "settings.json: <key> <problem>".
    [[noreturn]] static void Fail(std::string_view key, std::string_view problem);
    // "0", "1", "0.5": how limits read in messages.
    static std::string FormatNumber(double value);

private:
    // On a step into something that is not an object, `notObject` gets the key of that thing.
    const Json *Find(std::string_view key, std::string_view *notObject = nullptr) const;
    Json root_;
};

} // namespace fw
