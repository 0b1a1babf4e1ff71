/*
 * Checks the services section, builds the remote-configuration options from it, and only then
 * fills the registry, so an error in the first two steps leaves the registry as it was.
 */
#include "ShippedServices.h"

#include "GameServices.h"
#include "HttpRemoteConfigService.h"
#include "Services.h"
#include "Settings.h"

namespace fw {

void InstallShippedRemoteConfigServices(const Settings &settings,
                                        const std::filesystem::path &dataDir) {
    settings.RejectUnknownKeys("services", {"remote_config"});
    auto options = HttpRemoteConfigOptions::FromSettings(settings, dataDir);
    Services::SetGames(std::make_shared<StandInGameServices>());
    Services::SetRemoteConfig(std::make_shared<HttpRemoteConfigService>(std::move(options)));
}

} // namespace fw
