#pragma once
// The one place through which the game reaches outside facilities. The app fills it with the
// shipped implementations at start; tests fill it with their own and call Reset between cases.
// Main thread only. Reaching a facility that is not installed throws MissingService, which the
// engine's boundary turns into one error line.
#include <memory>
#include <stdexcept>
#include <string>

namespace fw {

class MediationSdk;        // platform/ads/MediationSdk.h
class SecondNetworkSdk;    // platform/ads/SecondNetworkSdk.h
class AnalyticsService;    // Analytics.h
class AttributionService;  // Attribution.h
class GameServices;        // GameServices.h
class RemoteConfigService; // RemoteConfigService.h

class MissingService : public std::runtime_error {
public:
    explicit MissingService(const std::string &what)
        : std::runtime_error(what + " is not installed") {}
};

class Services {
public:
    static MediationSdk &Mediation() { return Get(mediation_, "the mediation ad SDK"); }
    static SecondNetworkSdk &SecondNetwork() { return Get(second_, "the second ad network SDK"); }
    static AnalyticsService &Analytics() { return Get(analytics_, "the analytics service"); }
    static AttributionService &Attribution() {
        return Get(attribution_, "the attribution service");
    }

    static GameServices &Games() { return Get(games_, "the game services"); }
    static RemoteConfigService &RemoteConfig() {
        return Get(remoteConfig_, "the remote-configuration service");
    }

    static bool HasMediation() { return mediation_ != nullptr; }
    static bool HasSecondNetwork() { return second_ != nullptr; }
    static bool HasAnalytics() { return analytics_ != nullptr; }
    static bool HasAttribution() { return attribution_ != nullptr; }
    static bool HasGames() { return games_ != nullptr; }
    static bool HasRemoteConfig() { return remoteConfig_ != nullptr; }

    static void SetMediation(std::shared_ptr<MediationSdk> s) { mediation_ = std::move(s); }
    static void SetSecondNetwork(std::shared_ptr<SecondNetworkSdk> s) { second_ = std::move(s); }
    static void SetAnalytics(std::shared_ptr<AnalyticsService> s) { analytics_ = std::move(s); }
    static void SetAttribution(std::shared_ptr<AttributionService> s) {
        attribution_ = std::move(s);
    }
    static void SetGames(std::shared_ptr<GameServices> s) { games_ = std::move(s); }
    static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> s) {
        remoteConfig_ = std::move(s);
    }

    // Removes everything (the second network's SDK and the remote-configuration service join
    // their threads here).
    static void Reset();

private:
    template <class T> static T &Get(const std::shared_ptr<T> &p, const char *what) {
        if (!p)
            throw MissingService(what);
        return *p;
    }
    static inline std::shared_ptr<MediationSdk> mediation_;
    static inline std::shared_ptr<SecondNetworkSdk> second_;
    static inline std::shared_ptr<AnalyticsService> analytics_;
    static inline std::shared_ptr<AttributionService> attribution_;
    static inline std::shared_ptr<GameServices> games_;
    static inline std::shared_ptr<RemoteConfigService> remoteConfig_;
};

} // namespace fw
