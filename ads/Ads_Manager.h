#pragma once
// The game's one ad component. It lives across scene loads (the first copy wins), drives the
// mediation network and the second network, and every screen reaches it through
// Ads_Manager::Instance. It creates and loads nothing by itself: both networks are started by
// InitializeMaxlovin once the remote configuration has answered.
//
// Threads: everything here runs on the main thread. The mediation SDK delivers its events there;
// the second network's callbacks arrive on its own thread and are handed over with ToMainThread
// (MainThread.h) before a handler runs.
//
// The component spans several files: Ads_Manager.cpp (creation, first frame, the no-ad popup,
// the revenue report), Ads_ManagerStartup.cpp (the networks' start) and one file per ad format.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/MediationSdk.h"
#include "platform/ads/SecondNetworkSdk.h"
#include "platform/engine/Clock.h"

class RemoteConfigurationSetting;

enum class AdType { NoAds = 0, Ads = 1 };
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The second network's identifiers, set in the scene; no code sets them.
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
};

class Ads_Manager : public fw::Behaviour {
public:
    // Run once when a rewarded video's reward is earned; the screen that asked grants it.
    using RewardUserDelegate = std::function<void()>;
    using DateTime = fw::Clock::TimePoint;
    using TimeSpan = fw::Clock::TimePoint::duration;

    // ---- fields, in declaration order -------------------------------------------------------
    fw::Ref<RemoteConfigurationSetting> remoteSetting;
    static inline fw::Ref<Ads_Manager> Instance;
    bool isShowBanner = false;
    bool isDoubleBannerBanner = false;
    static inline bool OppenApp_Not_Shown = false;
    static inline RewardUserDelegate NotifyReward;
    // The earliest time point: subtract from it only in floating-point seconds, since an
    // integer difference with min() overflows.
    static inline DateTime TimeForAppOpenAds = DateTime::min();
    static inline DateTime TimeForInterAds = DateTime::min();
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool interReward = false;
    std::string MaxSdkKey;
    std::string LovinBanner = "3f2a9c1e7b6d4058";
    std::string LovinBanner2 = "8d41c7e2a05f9b36";
    std::string LovinMRec = "c6e0b3942d7a1f85";
    std::string LovinInterstitial = "5b9e2d6c01a4f873";
    std::string LovinRewarded = "e17a4c9f3b2d6508";
    std::string LovinAppOpen = "0a6f8e3d5c2b9147";
    fw::BannerPosition _BannerPosition = fw::BannerPosition::TopCenter;
    fw::BannerPosition _BannerPosition2 = fw::BannerPosition::TopCenter;
    fw::AdViewPosition _MRecPosition = fw::AdViewPosition::BottomLeft;
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    std::int32_t interstitialRetryAttempt = 0;
    std::int32_t rewardedRetryAttempt = 0;
    fw::Ref<fw::GameObject> NoAdLoaded;
    bool isAdmobAppOpen = false;
    static inline AdType adsStatus = AdType::NoAds;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    AdmobId ADMOB_ID;
    bool isAdmobInitialized = false;
    std::shared_ptr<fw::AppOpenAd> appOpenAd;
    const TimeSpan APPOPEN_TIMEOUT = std::chrono::hours(4);
    DateTime appOpenExpireTime = DateTime::min();
    std::shared_ptr<fw::AppOpenAd> appOpenAd2;
    const TimeSpan APPOPEN_TIMEOUT2 = std::chrono::hours(4);
    DateTime appOpenExpireTime2 = DateTime::min();
    std::shared_ptr<fw::InterstitialAd> interstitialAd;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;

    // ---- creation, first frame ---------------------------------------------------------------
    // Screen never sleeps; keep-first singleton; the memory test that decides `adsStatus`.
    void Awake() override;
    // Clears OppenApp_Not_Shown and interReward; loads nothing.
    void Start() override;

    // ---- the no-ad popup --------------------------------------------------------------------
    // Shows NoAdLoaded for 1 s of game time; asking again while it is up restarts the second.
    void EnableNoAdLoaded();
    // Hides it. Also called by name after the delay, so the name must stay in Methods().
    void DisanleNoAd();

    // ---- revenue report ---------------------------------------------------------------------
    // One paid mediation impression, of any format, to analytics and attribution. The id
    // argument is not used: the impression record carries its own.
    void OnAdRevenuePaidEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);

    // ---- mediation interstitial and rewarded video (Ads_ManagerInterstitial.cpp) ------------
    // Set-up from the mediation SDK's initialised handler: subscribes every handler of the
    // format (again on each call), then loads.
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    // Asks the SDK for an ad when the network is reachable; otherwise nothing, not even a
    // retry. Also run by name ("LoadInterstitial", "LoadRewardedVideo") as the load retries.
    void LoadInterstitial();
    void LoadRewardedVideo();
    // Show gate, then the ready interstitial; when none is ready, a load instead.
    void ShowInterstitial();
    // Not gated by the ads-on test. Offline or not ready: the no-ad popup. A shown video keeps
    // `callback` in NotifyReward, which runs when the reward is earned (never on close).
    void ShowRewardedVideo(RewardUserDelegate callback);
    // The interstitial, paying `callback` when it closes. No screen calls it.
    void ShowInterstitialVideo(RewardUserDelegate callback);
    // 15 s interstitial spacing in UTC (skipped when "InterInterval" is 1). No show path calls it.
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();

    // ---- second network's interstitial (Ads_ManagerAdmob.cpp) -------------------------------
    // The screens' interstitial request: this network's ad when one can be shown, otherwise
    // the mediation interstitial. Returns at once.
    void ShowAdmobInterstitial();
    // Requests one interstitial unless one is showable or a load is in flight.
    void LoadAdmobInterstitial();
    // Destroys a held interstitial (see DestroyInterstitialAd), then loads `ID`.
    void LoadInterAd(std::string ID);
    // Destroys and clears the held interstitial; with showappOpenOnAdmobClose on, asks slot 1
    // of the app-open ads to show.
    void DestroyInterstitialAd();
    bool IsInterstitialAdAvailable() const;
    bool IsInterstitialAdReady() const;

    // ---- app-open ads and the resume rule (Ads_ManagerAppOpen.cpp) --------------------------
    // The second network's two app-open slots: show the held ad when it can be shown and is
    // younger than its 4 hours (local time), else request one.
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    // A load for the slot when its tests pass; a fresh ad is never replaced.
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    // Destroy the slot's held ad, then start a load of `ID`. No in-flight guard: the callback
    // that arrives last fills the slot.
    void LoadAdmobOpenAd(std::string ID);
    void LoadAdmobOpenAd2(std::string ID);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    // The mediation app-open ad; shown only as the first-open ad of a run.
    void LoadAppOpen();
    void ShowAppOpen();
    // The resume rule: on regaining focus, slot 1 unless nothing has loaded yet, another ad
    // set the suppress flag, or 10 s have not passed since the last passing spacing check.
    void OnApplicationFocus(bool hasFocus) override;
    // More than 10 s of UTC time since TimeForAppOpenAds: stamps now and returns true.
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();

    // ---- network start-up (Ads_ManagerStartup.cpp) -------------------------------------------
    // Starts both networks; the formats are set up from their initialised callbacks. Called
    // only by the remote-configuration component, once per answer. Each call subscribes the
    // mediation SDK's initialised handler once more.
    void InitializeMaxlovin();

    // ---- banners and MREC (Ads_ManagerBanners.cpp) ------------------------------------------
    // Set-up: subscribes the format's handlers (again on each call), then creates the view.
    // The banner events belong to the format, so with both banners set up every banner event
    // runs both handler sets.
    void InitializeSmallBanner();
    void InitializeSmallBanner2();
    void InitializeMediumBanner();
    // Create the view when its remote switch is on; creating does not show it.
    void LoadSmallBanner();
    void LoadSmallBanner2();
    void LoadMediumBanner();
    // Show gate, the remote switch and the loaded flag; shown from the loaded events only.
    void ShowSmallBanner();
    void ShowSmallBanner2();
    void HideBannerLovin();
    void HideBanner2Lovin();
    // Banner 1 moves only while it is not adaptive; banner 2 only while loaded and allowed.
    void ResetBannerPos(fw::BannerPosition position);
    void ResetBanner2Pos(fw::BannerPosition position);
    // Shown while a panel with ShowMediumRectangle is enabled: show gate, AdMrec, loaded flag,
    // then hide, move to _MRecPosition and show. The hide has no gate.
    void ShowMRecAdsLovin();
    void HideMRecAdsLovin();
    void ResetMediumBannerPos(fw::AdViewPosition position);

    const fw::MethodTable &Methods() const override;

    // The class set-up values of every static field, as at the start of a run (tests).
    static void ResetClassState();

private:
    friend struct Ads_ManagerTestAccess; // tests reach the private set-up

    void InitializeAdmob();
    // The networks' initialised handlers: the mediation one sets up its formats, the second
    // network's walks the adapter list (handed to the main thread first).
    void OnSdkInitialized(const fw::SdkConfiguration &configuration);
    void OnAdmobInitialized(const fw::InitializationStatus &status);
    void MediationAdapterConsent(std::string AdapterClassname);

    // Banner and MREC events; none looks at the ad unit id.
    void OnBannerAdLoadedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnBannerAdFailedEvent(const std::string &adUnitId, const fw::ErrorInfo &errorInfo);
    void OnBannerAdClickedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnBannerAdLoadedEvent2(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnBannerAdFailedEvent2(const std::string &adUnitId, const fw::ErrorInfo &errorInfo);
    void OnBannerAdClickedEvent2(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnMRecAdLoadedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnMRecAdFailedEvent(const std::string &adUnitId, const fw::ErrorInfo &errorInfo);
    void OnMRecAdClickedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);

    // Mediation interstitial and rewarded-video events.
    void OnInterstitialLoadedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnInterstitialFailedEvent(const std::string &adUnitId, const fw::ErrorInfo &errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string &adUnitId,
                                          const fw::ErrorInfo &errorInfo, const fw::AdInfo &adInfo);
    void OnInterstitialDismissedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnInterstitialAdClickedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnRewardedAdLoadedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnRewardedAdFailedEvent(const std::string &adUnitId, const fw::ErrorInfo &errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string &adUnitId,
                                          const fw::ErrorInfo &errorInfo, const fw::AdInfo &adInfo);
    void OnRewardedAdClickedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnRewardedAdDismissedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string &adUnitId, const fw::Reward &reward,
                                         const fw::AdInfo &adInfo);

    // Second network's interstitial: the load callback and the events of a loaded ad, all on
    // the main thread (handed over from the SDK's thread).
    void OnInterstitialAdLoaded(std::shared_ptr<fw::InterstitialAd> ad,
                                const fw::LoadAdError *error);
    void RegisterInterstitialHandlers(fw::InterstitialAd &ad);

    // App-open: the mediation ad's set-up and events, and the two slots of the second network.
    void InitializeAppOppen();
    void OnAppOpenLoadedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnAppOpenDismissedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    void OnAppOpenClickedEvent(const std::string &adUnitId, const fw::AdInfo &adInfo);
    struct AppOpenSlot;
    AppOpenSlot Slot(int number);
    bool SlotAvailable(int number) const;
    void RequestSlot(int number);
    void LoadSlot(int number, const std::string &ID);
    void DestroySlot(int number);
    void ShowSlot(int number);
    void OnAppOpenAdLoaded(int number, std::shared_ptr<fw::AppOpenAd> ad,
                           const fw::LoadAdError *error);
    void RegisterAppOpenHandlers(int number, fw::AppOpenAd &ad);
    // Every load of the second network gets a fresh request with nothing set on it.
    fw::AdRequest CreateAdRequest() const;
};
