#pragma once
// The mediation SDK we ship: a simulated network whose fill, latencies, error codes, revenue
// and the way a shown ad ends are settings ("ads.mediation" in settings.json) that scripts and
// tests may change while it runs. Loads complete after the load latency (real frame time);
// offline they fail with NoNetwork. Fill is deterministic: a fill of 0.5 fills every second
// load of a format. A shown full-screen ad goes on the AdScreen and stays until the player acts
// (unless the ending says otherwise); banners and the MREC record their state there too.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "MediationSdk.h"
#include "SimTimeline.h"

namespace fw {

class Settings;

struct MediationSimConfig {
    double initLatency = 0.5;
    double loadLatency = 1.0;
    std::array<double, kAdFormatCount> fill{1, 1, 1, 1, 1};
    std::array<double, kAdFormatCount> revenue{}; // US dollars per impression
    int loadErrorCode = static_cast<int>(MediationErrorCode::NoFill);
    int displayErrorCode = static_cast<int>(MediationErrorCode::AdDisplayFailed);
    std::string networkName = "AppLovin"; // the network that serves the ads
    ShowEnding ending = ShowEnding::Stays;
    double showSeconds = 5.0; // for the endings that end by themselves

    // Reads `section` ("ads.mediation"); throws SettingsError naming a bad key.
    static MediationSimConfig FromSettings(const Settings &settings,
                                           std::string_view section = "ads.mediation");
};

class SimulatedMediationSdk : public MediationSdk {
public:
    explicit SimulatedMediationSdk(MediationSimConfig config = {});
    ~SimulatedMediationSdk() override;

    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    bool HasUserConsent() const override { return consent_; }
    void SetSdkKey(const std::string &key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void CreateBanner(const std::string &adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string &adUnitId, const std::string &key,
                                 const std::string &value) override;
    void SetBannerBackgroundColor(const std::string &adUnitId, Color color) override;
    void SetBannerWidth(const std::string &adUnitId, float width) override;
    void ShowBanner(const std::string &adUnitId) override;
    void HideBanner(const std::string &adUnitId) override;
    void UpdateBannerPosition(const std::string &adUnitId, BannerPosition position) override;

    void CreateMRec(const std::string &adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string &adUnitId) override;
    void HideMRec(const std::string &adUnitId) override;
    void UpdateMRecPosition(const std::string &adUnitId, AdViewPosition position) override;

    void LoadInterstitial(const std::string &adUnitId) override;
    bool IsInterstitialReady(const std::string &adUnitId) const override;
    void ShowInterstitial(const std::string &adUnitId, const std::string &placement = {},
                          const std::string &customData = {}) override;
    void LoadRewardedAd(const std::string &adUnitId) override;
    bool IsRewardedAdReady(const std::string &adUnitId) const override;
    void ShowRewardedAd(const std::string &adUnitId, const std::string &placement = {},
                        const std::string &customData = {}) override;
    void LoadAppOpenAd(const std::string &adUnitId) override;
    bool IsAppOpenAdReady(const std::string &adUnitId) const override;
    void ShowAppOpenAd(const std::string &adUnitId, const std::string &placement = {},
                       const std::string &customData = {}) override;

    // Simulation controls (settings, script commands, tests).
    MediationSimConfig &Config() { return config_; }
    const std::string &SdkKey() const { return sdkKey_; }
    // Loads asked for, per ad unit (whether or not a load was already running).
    int LoadRequests(const std::string &adUnitId) const;
    // Work waiting on the timeline (loads in flight, events not yet delivered).
    std::size_t PendingWork() const { return timeline_.Pending(); }

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        int requests = 0;
    };

    Unit &UnitOf(AdFormat format, const std::string &adUnitId);
    const Unit *FindUnit(const std::string &adUnitId) const;
    AdInfo InfoFor(AdFormat format, const std::string &adUnitId) const;
    bool NextLoadFills(AdFormat format);
    void Load(AdFormat format, const std::string &adUnitId);
    void CreateView(AdFormat format, const std::string &adUnitId, AdViewPosition position);
    void SetViewVisible(const std::string &adUnitId, bool visible);
    void Impression(AdFormat format, const std::string &adUnitId);
    void ShowFullScreen(AdFormat format, const std::string &adUnitId, const std::string &placement);
    // The shown ad's displayed and revenue events, then its configured ending.
    void ScheduleShown(AdFormat format, const AdInfo &info, std::uint64_t screenId,
                       const std::shared_ptr<bool> &rewarded);
    void CloseFullScreen(std::uint64_t screenId, AdFormat format, const AdInfo &info);
    void DisplayFailed(AdFormat format, const std::string &adUnitId, MediationErrorCode code,
                       const std::string &message);

    MediationSimConfig config_;
    SimTimeline timeline_;
    bool consent_ = false;
    bool initialized_ = false;
    std::string sdkKey_;
    std::map<std::string, Unit> units_;
    std::array<long long, kAdFormatCount> loadsDecided_{};
    std::uint64_t showingId_ = 0; // this SDK's full-screen ad on the AdScreen, 0 when none
};

} // namespace fw
