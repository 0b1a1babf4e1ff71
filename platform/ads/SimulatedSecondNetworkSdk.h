#pragma once
// The second network's SDK we ship: a simulated network ("ads.second_network" in
// settings.json) with a worker thread of its own, on which it delivers every callback and
// event, as a real SDK may. What is due is worked out on the main thread in the frame's input
// phase and handed to the worker, which delivers it while the main thread goes on with its
// frame. Each delivery is a PendingJob: a headless engine waits for it before the next frame,
// where the game's hand-off to the main thread runs it, so callbacks land on a fixed frame
// (deterministic for tests and scripts) while a handler that skipped the hand-off really races
// the main thread, where ThreadSanitizer sees it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "SecondNetworkSdk.h"

namespace fw {

class Settings;

struct SecondNetworkSimConfig {
    double initLatency = 0.5;
    double loadLatency = 1.0;
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
    std::array<double, kAdFormatCount> fill{1, 1, 1, 1, 1}; // interstitial and app_open used
    // The error of a load that does not fill; none: the callback gets neither ad nor error.
    std::optional<LoadAdError> loadError = LoadAdError(3, "No fill.");
    std::string currency = "USD";
    std::array<std::int64_t, kAdFormatCount> paidMicros{}; // per impression
    ShowEnding ending = ShowEnding::Stays;
    double showSeconds = 5.0;

    static SecondNetworkSimConfig FromSettings(const Settings &settings,
                                               std::string_view section = "ads.second_network");
};

class SimulatedSecondNetworkSdk : public SecondNetworkSdk {
public:
    explicit SimulatedSecondNetworkSdk(SecondNetworkSimConfig config = {});
    ~SimulatedSecondNetworkSdk() override; // stops and joins the worker

    void Initialize(InitCallback onComplete) override;
    void LoadInterstitialAd(const std::string &adUnitId, const AdRequest &request,
                            InterstitialLoadCallback callback) override;
    void LoadAppOpenAd(const std::string &adUnitId, const AdRequest &request,
                       AppOpenLoadCallback callback) override;

    // Simulation controls; main thread.
    SecondNetworkSimConfig &Config();
    std::thread::id WorkerThreadId() const;
    int LoadRequests(AdFormat format) const;

    struct Core; // shared with the ads it hands out

private:
    std::shared_ptr<Core> core_;
};

} // namespace fw
