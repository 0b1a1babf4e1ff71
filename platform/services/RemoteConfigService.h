#pragma once
// The remote-configuration service: one fetch asks for the application's configuration, and
// its answer is reported once, on the main thread, by FetchCompleted. A fetch whose request
// fails is still answered: with origin Cached when an earlier answer is stored, else Default
// (an empty configuration, so every read gives its default). appConfig() holds the answer just
// reported. Main thread only, apart from what an implementation does on its own threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServiceEvent.h"

namespace fw {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
enum class ConfigRequestStatus { None = 0, Pending = 1, Success = 2, Failed = 3 };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::None;
    std::string error; // why the request failed; empty on success
};

// One answer: keys with bool, number or text values. A typed read of a missing key, or of a
// key whose value has another type, gives the caller's default. An int read takes whole
// numbers within 32 bits only (60.0 or 3e9 read the default).
class RuntimeConfig {
public:
    using Json = nlohmann::json;

    RuntimeConfig() : settings_(Json::object()) {}
    // `settings` must be an object of scalars (Parse checks it).
    RuntimeConfig(ConfigOrigin origin, Json settings);

    ConfigOrigin origin() const { return origin_; }
    bool HasKey(std::string_view key) const;
    std::vector<std::string> GetKeys() const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    double GetFloat(std::string_view key, double defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;

    // The answer's form: {"settings": {"key": value, ...}}, values bool, number or text.
    // Anything else gives nothing and says why in `error`.
    static std::optional<RuntimeConfig> Parse(std::string_view body, ConfigOrigin origin,
                                              std::string &error);
    // The same form, for storing.
    std::string Serialize() const;

private:
    const Json *Find(std::string_view key) const;
    ConfigOrigin origin_ = ConfigOrigin::Default;
    Json settings_;
};

// What a fetch sends besides the request: the game's user and app attribute records.
using ConfigAttributes = nlohmann::json;

// An empty record becomes {}; any other needs nlohmann's to_json.
template <class T> ConfigAttributes ToConfigAttributes(const T &record) {
    if constexpr (std::is_empty_v<T>)
        return ConfigAttributes::object();
    else
        return ConfigAttributes(record);
}

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    ServiceEvent<const ConfigResponse &> FetchCompleted{"RemoteConfigService.FetchCompleted"};

    // Starts one request and returns at once.
    template <class UserAttributes, class AppAttributes>
    void FetchConfigs(const UserAttributes &user, const AppAttributes &app) {
        Fetch(ToConfigAttributes(user), ToConfigAttributes(app));
    }
    virtual void Fetch(const ConfigAttributes &user, const ConfigAttributes &app) = 0;

    const RuntimeConfig &appConfig() const { return appConfig_; }

protected:
    // Main thread: makes `config` the current one, then raises FetchCompleted.
    void Deliver(RuntimeConfig config, const ConfigResponse &response);

private:
    RuntimeConfig appConfig_;
};

} // namespace fw
