/*
 * Builds one tree of settings from a shipped file and an optional override, then answers typed
 * reads from it. LoadFiles lays the override on with Merge and hands the result to the
 * constructor. Reads such as Number and Int go through At, which resolves the dotted key with
 * Find, and a missing or unfit value ends in Fail. The reading methods are const, so no read
 * changes the tree.
 */
#include "Settings.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

#include "platform/engine/JsonFile.h"
#include "platform/engine/Paths.h"

namespace fw {

namespace {

// Comments are allowed: the shipped file explains its values.
Settings::Json ReadFile(const std::filesystem::path &file) {
    Settings::Json j;
    try {
        j = ReadOrderedJsonFile(file, "settings.json: " + file.string(),
                                {.maxBytes = 4u << 20, .maxDepth = 32, .allowComments = true});
    } catch (const JsonFileError &e) {
        throw SettingsError(e.what());
    }
    if (!j.is_object())
        throw SettingsError("settings.json: " + file.string() + " must hold one JSON object");
    return j;
}

} // namespace

Settings::Settings(Json root) : root_(std::move(root)) {
    // Find relies on this: with an object at the root, it can meet a non-object only after
    // consuming at least one name and its dot.
    if (!root_.is_object())
        throw SettingsError("settings.json: the settings must be one JSON object");
}

Settings Settings::Load() {
    return LoadFiles(Paths::ContentDir() / "settings.json", Paths::DataDir() / "settings.json");
}

Settings Settings::LoadFiles(const std::filesystem::path &shipped,
                             const std::filesystem::path &overrides) {
    Json root = ReadFile(shipped);
    // With the error code, file system errors in these checks don't throw. If both paths name the
    // same file, it isn't read again and merged with itself.
    std::error_code ec;
    // A folder or a FIFO under that name exists too, and ReadFile says what is wrong with it.
    if (!overrides.empty() && std::filesystem::exists(overrides, ec) &&
        !std::filesystem::equivalent(shipped, overrides, ec))
        Merge(root, ReadFile(overrides));
    return Settings(std::move(root));
}

// Existing keys keep their place and new ones go to the end. {a: {x: 1, y: 2}} overridden by {a:
// {y: 3}, b: 4} becomes {a: {x: 1, y: 3}, b: 4}. A null in the override is stored as null; it
// doesn't remove the key.
void Settings::Merge(Json &base, const Json &over) {
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    // An ordered object finds keys by walking its list; an index keeps a large override linear.
    // The recursion is as deep as the files, which the reader limits.
    auto &list = base.get_ref<Json::object_t &>();
    list.reserve(list.size() + over.size()); // the index points into the keys: no moving them
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace((list.begin() + i)->first, i);
    for (const auto &[key, value] : over.get_ref<const Json::object_t &>()) {
        if (auto found = index.find(key); found != index.end()) {
            Merge((list.begin() + found->second)->second, value);
        } else {
            list.emplace_back(key, value);
            index.emplace(list.back().first, list.size() - 1);
        }
    }
}

// Returns null for a missing name and the root for an empty key. At the top, ads.mediation.fill is
// tried whole, then as ads.mediation, then as ads; if ads matches, the search goes on inside it
// with mediation.fill. A match is final: no shorter name is tried if the rest fails below it.
const Settings::Json *Settings::Find(std::string_view key, std::string_view *notObject) const {
    // Names may hold dots themselves (adapter class names), so each step takes the longest
    // name present at that level.
    const Json *node = &root_;
    const std::string_view whole = key;
    while (!key.empty()) {
        if (!node->is_object()) {
            // Cutting off the unread rest and its dot leaves the path walked so far: of the 18
            // characters in ads.mediation.fill, without the 4 of fill and one dot, 13 remain,
            // ads.mediation.
            if (notObject)
                *notObject = whole.substr(0, whole.size() - key.size() - 1);
            return nullptr;
        }
        const Json *next = nullptr;
        std::size_t used = 0;
        for (std::size_t end = key.size();; end = key.rfind('.', end - 1)) {
            auto it = node->find(std::string(key.substr(0, end)));
            if (it != node->end()) {
                next = &*it;
                used = end;
                break;
            }
            // Stop before the loop step when no dot is left: npos would become end and the whole
            // key would be tried again, forever. The zero test keeps end - 1 from wrapping.
            if (end == 0 || key.rfind('.', end - 1) == std::string_view::npos)
                break;
        }
        if (!next)
            return nullptr;
        node = next;
        key.remove_prefix(used == key.size() ? used : used + 1);
    }
    return node;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const Settings::Json &Settings::At(std::string_view key) const {
    std::string_view notObject;
    if (const Json *j = Find(key, &notObject))
        return *j;
    // Blames the value that blocks the path: if ads.mediation is a number, the message names it
    // and not the fill looked for below it.
    if (!notObject.empty())
        Fail(notObject, "must be an object");
    Fail(key, "is missing");
}

void Settings::RejectUnknownKeys(std::string_view section,
                                 std::initializer_list<std::string_view> known) const {
    if (!section.empty()) {
        std::string_view notObject;
        if (!Find(section, &notObject)) {
            if (!notObject.empty())
                Fail(notObject, "must be an object");
            return; // an absent section holds nothing unknown
        }
    }
    const Json &j = section.empty() ? root_ : At(section);
    if (!j.is_object())
        Fail(section, "must be an object");
    // Compares this level only; a nested object needs its own call.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto n : known)
            ok |= it.key() == n;
        if (!ok && section.empty())
            Fail(it.key(), "is not a setting");
        if (!ok)
            Fail(std::string(section) + "." + it.key(),
                 "is not a setting of " + std::string(section));
    }
}

std::vector<std::string> Settings::Keys(std::string_view key) const {
    const Json &j = At(key);
    if (!j.is_object())
        Fail(key, "must be an object");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

void Settings::Fail(std::string_view key, std::string_view problem) {
    // Keys may come from the file itself: no raw bytes reach the terminal.
    throw SettingsError("settings.json: " + Printable(key) + " " + std::string(problem));
}

// Whole values go through long long because to_string on a double prints 4 as 4.000000; the 1e15
// bound keeps the cast in range. Others get the stream's default six significant digits.
std::string Settings::FormatNumber(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream s;
    s << value;
    return s.str();
}

double Settings::Number(std::string_view key, double min, double max) const {
    const Json &j = At(key);
    // Both bounds are allowed. NaN compares false with either, so it needs the finite test to be
    // refused.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min ||
        j.get<double>() > max)
        Fail(key, "must be a number from " + FormatNumber(min) + " to " + FormatNumber(max));
    return j.get<double>();
}

std::int64_t Settings::Int(std::string_view key, std::int64_t min, std::int64_t max) const {
    const Json &j = At(key);
    bool ok = false;
    std::int64_t v = 0;
    // The parser stores non-negative integers as unsigned. Comparing before the cast matters: with
    // a max of 100, 18446744073709551615 is refused here, while the cast would turn it into -1. A
    // value written 4.0 is a float and fails.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        ok = u <= static_cast<std::uint64_t>(max);
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
        ok = true;
    }
    if (!ok || v < min || v > max)
        Fail(key,
             "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

bool Settings::Bool(std::string_view key) const {
    const Json &j = At(key);
    if (!j.is_boolean())
        Fail(key, "must be true or false");
    return j.get<bool>();
}

std::string Settings::String(std::string_view key) const {
    const Json &j = At(key);
    if (!j.is_string())
        Fail(key, "must be a text in double quotes");
    return j.get<std::string>();
}

std::string Settings::OneOf(std::string_view key,
                            std::initializer_list<std::string_view> names) const {
    const Json &j = At(key);
    // The match is exact, case included; a value that isn't a text gets the same message as an
    // unknown name.
    if (j.is_string())
        for (auto n : names)
            if (j.get<std::string>() == n)
                return std::string(n);
    std::string list;
    for (auto n : names)
        list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    Fail(key, "must be one of " + list);
}

} // namespace fw
