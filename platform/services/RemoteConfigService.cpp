/*
 * Parses a configuration answer, checks it and serves typed reads from it. Parse lets through only
 * an object of scalars, so each getter just looks up the key with Find, tests the value's type and
 * falls back to the caller's default. Serialize writes the form Parse accepts, so a stored answer
 * can go through the same checks again.
 */
#include "RemoteConfigService.h"

#include <cmath>
#include <limits>

#include "platform/engine/JsonFile.h"

namespace fw {

RuntimeConfig::RuntimeConfig(ConfigOrigin origin, Json settings)
    : origin_(origin), settings_(std::move(settings)) {}

// The pointer refers into settings_, so it is good only while this object lives and is not
// reassigned.
const RuntimeConfig::Json *RuntimeConfig::Find(std::string_view key) const {
    auto it = settings_.find(std::string(key));
    return it == settings_.end() ? nullptr : &*it;
}

bool RuntimeConfig::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<std::string> RuntimeConfig::GetKeys() const {
    std::vector<std::string> keys;
    // nlohmann::json sorts object keys, so the list is in key order, not the order of the answer.
    for (auto it = settings_.begin(); it != settings_.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

bool RuntimeConfig::GetBool(std::string_view key, bool defaultValue) const {
    const Json *v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::int32_t RuntimeConfig::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Json *v = Find(key);
    if (!v)
        return defaultValue;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned is tested first because is_number_integer is also true for it, and a huge value
    // read as int64 would wrap: 18446744073709551615 would become -1 and pass the range check.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(hi) ? static_cast<std::int32_t>(u) : defaultValue;
    }
    if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        return i >= lo && i <= hi ? static_cast<std::int32_t>(i) : defaultValue;
    }
    return defaultValue;
}

double RuntimeConfig::GetFloat(std::string_view key, double defaultValue) const {
    const Json *v = Find(key);
    // Integers count as numbers too, so a stored 60 reads as 60.0.
    return v && v->is_number() ? v->get<double>() : defaultValue;
}

std::string RuntimeConfig::GetString(std::string_view key, std::string defaultValue) const {
    const Json *v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

std::optional<RuntimeConfig> RuntimeConfig::Parse(std::string_view body, ConfigOrigin origin,
                                                  std::string &error) {
    Json root;
    try {
        // The answer holds one flat object; the depth limit keeps anything recursive safe.
        root = ParseJsonText(body, "the answer", {.maxBytes = 16u << 20, .maxDepth = 8});
    } catch (const JsonFileError &e) {
        // A server's bytes are not worth echoing; the size and depth reasons are.
        error = e.what();
        // Searching back from position 0 matches only at the start of the message.
        if (error.rfind("the answer is not valid JSON", 0) == 0)
            error = "the answer is not JSON";
        return std::nullopt;
    }
    // The order matters: contains guards the non-const operator[], which would otherwise insert a
    // null under the missing key. An empty settings object is accepted.
    if (!root.is_object() || !root.contains("settings") || !root["settings"].is_object()) {
        error = "the answer has no \"settings\" object";
        return std::nullopt;
    }
    Json settings = std::move(root["settings"]);
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const Json &v = it.value();
        // The type is checked before get<double>, which throws on a value that is not convertible.
        const bool scalar =
            v.is_boolean() || v.is_string() || (v.is_number() && std::isfinite(v.get<double>()));
        if (!scalar) {
            error = "settings." + it.key() + " is not a bool, number or text";
            return std::nullopt;
        }
    }
    return RuntimeConfig(origin, std::move(settings));
}

std::string RuntimeConfig::Serialize() const {
    return Json{{"settings", settings_}}.dump();
}

void RemoteConfigService::Deliver(RuntimeConfig config, const ConfigResponse &response) {
    // Replaced before the event, so a handler that calls appConfig() sees the configuration this
    // response describes.
    appConfig_ = std::move(config);
    FetchCompleted.Raise(response);
}

} // namespace fw
