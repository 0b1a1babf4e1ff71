#include "Settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/Paths.h"

namespace fw {

namespace {

Settings::Json ReadFile(const std::filesystem::path &file, bool required) {
    std::ifstream in(file);
    if (!in) {
        if (required)
            throw SettingsError("settings.json: cannot read " + file.string());
        return Settings::Json::object();
    }
    Settings::Json j;
    try {
        j = Settings::Json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error &e) {
        throw SettingsError("settings.json: " + file.string() + " is not valid JSON (" + e.what() +
                            ")");
    }
    if (!j.is_object())
        throw SettingsError("settings.json: " + file.string() + " must hold one JSON object");
    return j;
}

} // namespace

Settings::Settings(Json root) : root_(std::move(root)) {
    if (!root_.is_object())
        throw SettingsError("settings.json: the settings must be one JSON object");
}

Settings Settings::Load() {
    return LoadFiles(Paths::ContentDir() / "settings.json", Paths::DataDir() / "settings.json");
}

Settings Settings::LoadFiles(const std::filesystem::path &shipped,
                             const std::filesystem::path &overrides) {
    Json root = ReadFile(shipped, true);
    std::error_code ec;
    if (!overrides.empty() && std::filesystem::exists(overrides, ec) &&
        !std::filesystem::equivalent(shipped, overrides, ec))
        Merge(root, ReadFile(overrides, true));
    return Settings(std::move(root));
}

void Settings::Merge(Json &base, const Json &over) {
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto found = base.find(it.key());
        if (found == base.end())
            base[it.key()] = it.value();
        else
            Merge(*found, it.value());
    }
}

const Settings::Json *Settings::Find(std::string_view key) const {
    // Names may hold dots themselves (adapter class names), so each step takes the longest
    // name present at that level.
    const Json *node = &root_;
    while (!key.empty()) {
        if (!node->is_object())
            return nullptr;
        const Json *next = nullptr;
        std::size_t used = 0;
        for (std::size_t end = key.size();; end = key.rfind('.', end - 1)) {
            auto it = node->find(std::string(key.substr(0, end)));
            if (it != node->end()) {
                next = &*it;
                used = end;
                break;
            }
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
    if (const Json *j = Find(key))
        return *j;
    Fail(key, "is missing");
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
    throw SettingsError("settings.json: " + std::string(key) + " " + std::string(problem));
}

std::string Settings::FormatNumber(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream s;
    s << value;
    return s.str();
}

double Settings::Number(std::string_view key, double min, double max) const {
    const Json &j = At(key);
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min ||
        j.get<double>() > max)
        Fail(key, "must be a number from " + FormatNumber(min) + " to " + FormatNumber(max));
    return j.get<double>();
}

std::int64_t Settings::Int(std::string_view key, std::int64_t min, std::int64_t max) const {
    const Json &j = At(key);
    bool ok = false;
    std::int64_t v = 0;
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
