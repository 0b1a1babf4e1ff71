#pragma once
// Fills the Services registry with the game services and the remote-configuration service we
// ship: the stand-in game services and the HTTP service configured by "services.remote_config"
// in settings.json, keeping its stored answer in `dataDir`. Throws SettingsError naming a bad
// key before installing anything.
#include <filesystem>

namespace fw {

class Settings;

void InstallShippedRemoteConfigServices(const Settings &settings,
                                        const std::filesystem::path &dataDir);

} // namespace fw
