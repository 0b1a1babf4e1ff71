#pragma once
// Fills the Services registry with what the game ships: the two simulated ad networks
// configured from `settings`, and analytics and attribution writing analytics.jsonl and
// attribution.jsonl in `dataDir`. Throws SettingsError naming a bad key; the app prints it and
// exits with 1.
#include <filesystem>

namespace fw {

class Settings;

void InstallShippedAdServices(const Settings &settings, const std::filesystem::path &dataDir);

} // namespace fw
