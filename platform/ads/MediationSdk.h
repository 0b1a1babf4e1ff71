#pragma once
// The mediation ad SDK as the game sees it: consent, SDK key and initialisation; banners and
// the MREC as views created at a place and then shown, hidden or moved; interstitial, rewarded
// video and app-open ad with load, ready test and show; and per-format events, each carrying
// the ad unit id. Events are delivered on the main thread. Every event of a format reaches
// every handler subscribed to that format, whichever ad unit it concerns.
#include <string>

#include "AdTypes.h"
#include "platform/engine/Color.h"

namespace fw {

// The SDK's list of error codes; a code outside the list is reported by its number.
enum class MediationErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    InvalidAdUnitId = -5603,
};
// "NoFill"; the number as text when the code has no name.
std::string MediationErrorCodeName(MediationErrorCode code);

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0; // in US dollars, for this impression
};

struct ErrorInfo {
    MediationErrorCode Code = MediationErrorCode::Unspecified;
    std::string Message;
    std::string CodeName() const { return MediationErrorCodeName(Code); }
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

// What the initialised event carries; the game does not read it.
struct SdkConfiguration {
    bool IsSuccessfullyInitialized = true;
    std::string CountryCode;
};

// The AdInfo.AdFormat text of a format.
std::string MediationFormatLabel(AdFormat format);

// The events of one format. The reward event is raised for rewarded videos only.
struct MediationEvents {
    explicit MediationEvents(const std::string &format)
        : OnAdLoadedEvent(format + ".OnAdLoadedEvent"),
          OnAdLoadFailedEvent(format + ".OnAdLoadFailedEvent"),
          OnAdDisplayedEvent(format + ".OnAdDisplayedEvent"),
          OnAdDisplayFailedEvent(format + ".OnAdDisplayFailedEvent"),
          OnAdClickedEvent(format + ".OnAdClickedEvent"),
          OnAdHiddenEvent(format + ".OnAdHiddenEvent"),
          OnAdReceivedRewardEvent(format + ".OnAdReceivedRewardEvent"),
          OnAdRevenuePaidEvent(format + ".OnAdRevenuePaidEvent") {}

    AdEvent<const std::string &, const AdInfo &> OnAdLoadedEvent;
    AdEvent<const std::string &, const ErrorInfo &> OnAdLoadFailedEvent;
    AdEvent<const std::string &, const AdInfo &> OnAdDisplayedEvent;
    AdEvent<const std::string &, const ErrorInfo &, const AdInfo &> OnAdDisplayFailedEvent;
    AdEvent<const std::string &, const AdInfo &> OnAdClickedEvent;
    AdEvent<const std::string &, const AdInfo &> OnAdHiddenEvent;
    AdEvent<const std::string &, const Reward &, const AdInfo &> OnAdReceivedRewardEvent;
    AdEvent<const std::string &, const AdInfo &> OnAdRevenuePaidEvent;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // Raised once for every InitializeSdk call, when that initialisation has finished.
    AdEvent<const SdkConfiguration &> OnSdkInitializedEvent{"OnSdkInitializedEvent"};
    MediationEvents Banner{"Banner"};
    MediationEvents MRec{"MRec"};
    MediationEvents Interstitial{"Interstitial"};
    MediationEvents Rewarded{"Rewarded"};
    MediationEvents AppOpen{"AppOpen"};

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetSdkKey(const std::string &key) = 0;
    // Returns at once; OnSdkInitializedEvent follows.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Banners: created hidden; loaded or load-failed follows.
    virtual void CreateBanner(const std::string &adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string &adUnitId, const std::string &key,
                                         const std::string &value) = 0;
    virtual void SetBannerBackgroundColor(const std::string &adUnitId, Color color) = 0;
    virtual void SetBannerWidth(const std::string &adUnitId, float width) = 0;
    virtual void ShowBanner(const std::string &adUnitId) = 0;
    virtual void HideBanner(const std::string &adUnitId) = 0;
    virtual void UpdateBannerPosition(const std::string &adUnitId, BannerPosition position) = 0;

    // MREC.
    virtual void CreateMRec(const std::string &adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string &adUnitId) = 0;
    virtual void HideMRec(const std::string &adUnitId) = 0;
    virtual void UpdateMRecPosition(const std::string &adUnitId, AdViewPosition position) = 0;

    // Full-screen formats. A show covers the game until the ad is closed (hidden event), or
    // fails with the display-failed event.
    virtual void LoadInterstitial(const std::string &adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string &adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string &adUnitId, const std::string &placement = {},
                                  const std::string &customData = {}) = 0;
    virtual void LoadRewardedAd(const std::string &adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string &adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string &adUnitId, const std::string &placement = {},
                                const std::string &customData = {}) = 0;
    virtual void LoadAppOpenAd(const std::string &adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string &adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string &adUnitId, const std::string &placement = {},
                               const std::string &customData = {}) = 0;

    // The event list of a format.
    MediationEvents &EventsOf(AdFormat format);
};

} // namespace fw
