/*
 * Turns the `ads` settings into one configuration per network, then registers two simulated SDKs
 * and two JSON-lines writers with Services.
 */
#include "ShippedAdServices.h"

#include "SimulatedMediationSdk.h"
#include "SimulatedSecondNetworkSdk.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

namespace fw {

void InstallShippedAdServices(const Settings &settings, const std::filesystem::path &dataDir) {
    // Read both sections before installing anything, so a bad value leaves nothing half set.
    settings.RejectUnknownKeys("ads", {"mediation", "second_network"});
    // Each FromSettings call rejects unknown keys inside its own section; the check above covers
    // only the names directly under `ads`.
    auto mediation = MediationSimConfig::FromSettings(settings);
    auto second = SecondNetworkSimConfig::FromSettings(settings);
    Services::SetMediation(std::make_shared<SimulatedMediationSdk>(std::move(mediation)));
    Services::SetSecondNetwork(std::make_shared<SimulatedSecondNetworkSdk>(std::move(second)));
    Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dataDir / "analytics.jsonl"));
    Services::SetAttribution(std::make_shared<JsonLinesAttribution>(dataDir / "attribution.jsonl"));
}

} // namespace fw
