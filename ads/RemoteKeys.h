#pragma once
// The remote keys, one row each: the key's name and type, the field of
// RemoteConfigurationSetting that holds its scene value (and is the default of its remote read),
// and what the key writes. The scene builder, the fallback step and the remote step all read
// this one table, so a key, a field or a saved switch is named in one place.
#include <cstdint>
#include <span>
#include <string_view>

class RemoteConfigurationSetting;
namespace fw {
class RuntimeConfig;
}

struct RemoteKey {
    const char *key;   // as the remote configuration names it
    const char *field; // as the content file names the scene value
    // One of the two is set: it says the key's type.
    bool RemoteConfigurationSetting::*boolField = nullptr;
    std::int32_t RemoteConfigurationSetting::*intField = nullptr;
    // The saved switch the key writes, if any.
    void (*boolSwitch)(bool) = nullptr;
    void (*intSwitch)(std::int32_t) = nullptr;
    // Set with a switch; compile-time checks read this, since comparing function addresses is
    // not a constant expression in sanitizer builds.
    bool hasSwitch = false;
    // A remote value lands in the field as well (before the switch).
    bool writesField = false;
    // Place among the fallback step's writes; 0 where that step leaves the switch alone.
    int fallbackStep = 0;

    bool IsInt() const { return intField != nullptr; }

    // The switch from the field's scene value.
    void WriteFallback(RemoteConfigurationSetting &setting) const;
    // The remote value, or the field's current value where the answer lacks the key.
    void ApplyRemote(RemoteConfigurationSetting &setting, const fw::RuntimeConfig &config) const;
};

// All 35, in the order the remote step reads them.
std::span<const RemoteKey> RemoteKeys();
// The 22 that the fallback step writes, in its order.
std::span<const RemoteKey *const> FallbackKeys();
// The row whose scene value is the field so named, or null.
const RemoteKey *FindRemoteKeyByField(std::string_view field);
