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
// the revenue report) and one file per ad format.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/MediationSdk.h"
#include "platform/ads/SecondNetworkSdk.h"
#include "platform/engine/Engine.h"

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

    // ---- ad formats (built with their formats) ---------------------------------------------
    void InitializeMaxlovin();
    void ShowInterstitial();
    void ShowRewardedVideo(RewardUserDelegate callback);
    void ShowAdmobInterstitial();
    void ShowAdmobAppOpenAd();
    void ShowMRecAdsLovin();
    void HideMRecAdsLovin();

    const fw::MethodTable &Methods() const override;

    // The class set-up values of every static field, as at the start of a run (tests).
    static void ResetClassState();

private:
    void InitializeAdmob();
    void MediationAdapterConsent(std::string AdapterClassname);
};
