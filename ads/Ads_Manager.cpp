// Ads_Manager: creation, first frame, the no-ad popup and the revenue report.
#include "Ads_Manager.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Services.h"

void Ads_Manager::Awake() {
    fw::Screen::sleepTimeout = fw::Screen::NeverSleep;

    // A later copy removes itself at the end of the frame, but still runs the memory test.
    if (Instance) {
        fw::Destroy(&gameObject());
    } else {
        Instance = this;
        fw::DontDestroyOnLoad(&gameObject());
    }

    // Small devices skip the second network; the mediation formats do not look at this.
    if (fw::SystemInfo::systemMemorySize() > 1024) {
        fw::Log::Info("QV >> System Memory is greater than 1024, Showing Ads");
        // adsStatus is static, so a later copy's test rewrites the value the first copy uses.
        // Exactly 1024 takes the other branch.
        adsStatus = AdType::Ads;
    } else {
        fw::Log::Info("QV >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
}

void Ads_Manager::Start() {
    // Left set, this flag would make a later return to the game skip its app-open ad.
    OppenApp_Not_Shown = false;
    interReward = false;
}

void Ads_Manager::EnableNoAdLoaded() {
    if (NoAdLoaded->activeInHierarchy()) {
        // Without this, the earlier call's pending hide would cut the new second short: asked at
        // 0.0 s and 0.6 s, the popup would go at 1.0 s instead of 1.6 s.
        CancelInvoke("DisanleNoAd");
        NoAdLoaded->SetActive(false);
    }
    NoAdLoaded->SetActive(true);
    Invoke("DisanleNoAd", 1.0f);
}

void Ads_Manager::DisanleNoAd() {
    NoAdLoaded->SetActive(false);
    // An early hide must also drop the pending one, or it could close a popup shown afterwards.
    CancelInvoke("DisanleNoAd");
}

void Ads_Manager::OnAdRevenuePaidEvent(const std::string &, const fw::AdInfo &adInfo) {
    const std::vector<fw::AnalyticsParameter> impressionParameters = {
        {"ad_platform", "AppLovin"},
        {"ad_source", adInfo.NetworkName},
        {"ad_unit_name", adInfo.AdUnitIdentifier},
        {"ad_format", adInfo.AdFormat},
        {"value", adInfo.Revenue},
        {"currency", "USD"},
    };
    // The amount goes out as the SDK gave it, labelled USD with no conversion; the attribution
    // record below repeats it.
    fw::Services::Analytics().LogEvent("ad_impression", impressionParameters);

    fw::AdRevenueRecord record;
    record.monetizationNetwork = adInfo.NetworkName;
    record.mediationNetwork = fw::MediationNetwork::ApplovinMax;
    record.revenue = adInfo.Revenue;
    record.currency = "USD";
    record.extra = {{"ad_unit", adInfo.AdUnitIdentifier}, {"ad_type", adInfo.AdFormat}};
    fw::Services::Attribution().RecordAdRevenue(record);
}

const fw::MethodTable &Ads_Manager::Methods() const {
    // Built on the first call and then shared. Each key must match the string given to Invoke, as
    // "DisanleNoAd" does above.
    static const fw::MethodTable table = fw::MethodTable::Of<Ads_Manager>({
        {"DisanleNoAd", &Ads_Manager::DisanleNoAd},
        {"LoadInterstitial", &Ads_Manager::LoadInterstitial},
        {"LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo},
    });
    return table;
}

// Touches static fields only; instance state such as isAdmobInitialized or a held ad stays as it
// is.
void Ads_Manager::ResetClassState() {
    Instance = nullptr;
    OppenApp_Not_Shown = false;
    NotifyReward = nullptr;
    // From the earliest time point the elapsed time is huge, so the first 10 s spacing check
    // passes.
    TimeForAppOpenAds = DateTime::min();
    TimeForInterAds = DateTime::min();
    firstOpen = true;
    firstOpen2 = true;
    interReward = false;
    // Until Awake runs the memory test, this value makes the second network's load and show
    // requests return early.
    adsStatus = AdType::NoAds;
    rAdStatus = AdLoadingStatus::NotLoaded;
    iAdStatus = AdLoadingStatus::NotLoaded;
}

namespace {
const fw::ProcessReset resetStatics([] { Ads_Manager::ResetClassState(); });
} // namespace
