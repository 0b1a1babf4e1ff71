// Ads_Manager: banners 1 and 2 and the MREC, the mediation SDK's view formats. Views are
// created at set-up and shown only from their loaded events (banners, when isShowBanner is set)
// or, for the MREC, while a panel that carries ShowMediumRectangle is enabled. No load is
// retried. All handlers run on the main thread, where the mediation SDK raises its events.
#include "AdGate.h"
#include "Ads_Manager.h"
#include "RemoteConfigurationSetting.h"
#include "platform/engine/Color.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

namespace {
// Applies to banner 1 in its non-adaptive form; the adaptive strips are given no width here.
constexpr float kFixedBannerWidth = 300;
} // namespace

// ---- set-up ----------------------------------------------------------------------------------

void Ads_Manager::InitializeSmallBanner() {
    // The handlers are attached before LoadSmallBanner runs, so the outcome of the first load
    // finds them in place. They are attached even when AdBanner is off, because that switch is
    // tested inside LoadSmallBanner.
    fw::MediationEvents &events = fw::Services::Mediation().Banner;
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnBannerAdLoadedEvent(id, info);
    });
    events.OnAdLoadFailedEvent.Subscribe(*this,
                                         [this](const std::string &id, const fw::ErrorInfo &error) {
                                             OnBannerAdFailedEvent(id, error);
                                         });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnBannerAdClickedEvent(id, info);
    });
    // Banner 2's revenue reaches the report through this one subscription.
    events.OnAdRevenuePaidEvent.Subscribe(
        *this,
        [this](const std::string &id, const fw::AdInfo &info) { OnAdRevenuePaidEvent(id, info); });
    LoadSmallBanner();
}

// Subscribes to the same Banner event set as InitializeSmallBanner. It adds no revenue handler,
// since a second one on this set would report a payment twice.
void Ads_Manager::InitializeSmallBanner2() {
    fw::MediationEvents &events = fw::Services::Mediation().Banner;
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnBannerAdLoadedEvent2(id, info);
    });
    events.OnAdLoadFailedEvent.Subscribe(*this,
                                         [this](const std::string &id, const fw::ErrorInfo &error) {
                                             OnBannerAdFailedEvent2(id, error);
                                         });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnBannerAdClickedEvent2(id, info);
    });
    LoadSmallBanner2();
}

void Ads_Manager::InitializeMediumBanner() {
    // The MREC has an event set of its own, so the banners' revenue subscription does not cover it
    // and it needs the one below.
    fw::MediationEvents &events = fw::Services::Mediation().MRec;
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnMRecAdLoadedEvent(id, info);
    });
    events.OnAdLoadFailedEvent.Subscribe(*this,
                                         [this](const std::string &id, const fw::ErrorInfo &error) {
                                             OnMRecAdFailedEvent(id, error);
                                         });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnMRecAdClickedEvent(id, info);
    });
    events.OnAdRevenuePaidEvent.Subscribe(
        *this,
        [this](const std::string &id, const fw::AdInfo &info) { OnAdRevenuePaidEvent(id, info); });
    LoadMediumBanner();
}

void Ads_Manager::LoadSmallBanner() {
    // The switch is read at the moment of this call. With it off, no view is created and the
    // caller is not told.
    if (!remoteSetting->AdBanner)
        return;
    fw::Log::Info("Initialized Banner");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    if (remoteSetting->AdBannerAdaptive) {
        // An adaptive strip always sits at the top centre, whatever _BannerPosition says.
        sdk.CreateBanner(LovinBanner, fw::BannerPosition::TopCenter);
        // The SDK takes this option as text, and both branches state it outright instead of
        // relying on the SDK's default.
        sdk.SetBannerExtraParameter(LovinBanner, "adaptive_banner", "true");
        sdk.SetBannerBackgroundColor(LovinBanner, fw::Colors::Black);
    } else {
        sdk.CreateBanner(LovinBanner, _BannerPosition);
        sdk.SetBannerExtraParameter(LovinBanner, "adaptive_banner", "false");
        sdk.SetBannerWidth(LovinBanner, kFixedBannerWidth);
    }
}

// Banner 2 is adaptive whatever AdBannerAdaptive says, yet it still goes to its configured
// _BannerPosition2, unlike banner 1's adaptive strip.
void Ads_Manager::LoadSmallBanner2() {
    if (!remoteSetting->AdBanner2)
        return;
    fw::Log::Info("Initialized Banner2");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    sdk.CreateBanner(LovinBanner2, _BannerPosition2);
    sdk.SetBannerExtraParameter(LovinBanner2, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(LovinBanner2, fw::Colors::Black);
}

void Ads_Manager::LoadMediumBanner() {
    if (!remoteSetting->AdMrec)
        return;
    fw::Log::Info("Initial MRec AppLovin");
    // This position is just the starting one: ShowMRecAdsLovin sends _MRecPosition again at each
    // show, so a value changed in between takes effect then.
    fw::Services::Mediation().CreateMRec(LovinMRec, _MRecPosition);
}

// ---- shows, hides and moves ------------------------------------------------------------------

void Ads_Manager::ShowSmallBanner() {
    // isBannerShowing means that the latest load event was a success, not that the strip is on
    // screen. A request made before the first load returns here; the loaded event then sets the
    // flag and asks again if isShowBanner is set.
    if (!AdGate::Show() || !remoteSetting->AdBanner || !isBannerShowing)
        return;
    fw::Services::Mediation().ShowBanner(LovinBanner);
    fw::Log::Info("Show Banner");
}

void Ads_Manager::ShowSmallBanner2() {
    if (!AdGate::Show() || !isBanner2Showing || !remoteSetting->AdBanner2)
        return;
    fw::Services::Mediation().ShowBanner(LovinBanner2);
    fw::Log::Info("Show Banner2");
}

// Leaves isBannerShowing as it is, so ShowSmallBanner can bring the strip back without a new load.
// isShowBanner is not touched either: while it is set, the next loaded event shows the strip
// again.
void Ads_Manager::HideBannerLovin() {
    fw::Services::Mediation().HideBanner(LovinBanner);
    fw::Log::Info("Hide Banner");
}

void Ads_Manager::HideBanner2Lovin() {
    fw::Services::Mediation().HideBanner(LovinBanner2);
    fw::Log::Info("Hide Banner2");
}

// With the adaptive setting on, the call returns before touching the view, which keeps the strip
// at the top centre.
void Ads_Manager::ResetBannerPos(fw::BannerPosition position) {
    if (remoteSetting->AdBannerAdaptive)
        return;
    fw::Log::Info("Show Banner on New Position");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    // The strip is taken down first, so the move happens while it is hidden and it reappears at
    // the new place.
    sdk.HideBanner(LovinBanner);
    sdk.UpdateBannerPosition(LovinBanner, position);
    sdk.ShowBanner(LovinBanner);
}

void Ads_Manager::ResetBanner2Pos(fw::BannerPosition position) {
    // Reachability and ad removal are tested one by one here instead of through AdGate::Show. The
    // new position goes to the SDK alone; _BannerPosition2 keeps its old value.
    if (!AdGate::Reachable() || AdGate::AdsRemoved() || !isBanner2Showing ||
        !remoteSetting->AdBanner2)
        return;
    fw::MediationSdk &sdk = fw::Services::Mediation();
    sdk.HideBanner(LovinBanner2);
    sdk.UpdateBannerPosition(LovinBanner2, position);
    sdk.ShowBanner(LovinBanner2);
    fw::Log::Info("Show Banner2 on New Position");
}

// Even the first show goes through ResetMediumBannerPos, so one call hides, places and shows the
// view and writes two log lines.
void Ads_Manager::ShowMRecAdsLovin() {
    if (!AdGate::Show() || !remoteSetting->AdMrec || !isMRecShowing)
        return;
    fw::Log::Info("Show MRec AppLovin");
    ResetMediumBannerPos(_MRecPosition);
}

// Hiding tests no gate or switch, so a panel can still take the MREC down after AdGate::Show has
// turned false.
void Ads_Manager::HideMRecAdsLovin() {
    fw::Log::Info("Hide MRec AppLovin");
    fw::Services::Mediation().HideMRec(LovinMRec);
}

// Tests nothing itself: the gate, the switch and the loaded flag are checked in ShowMRecAdsLovin,
// and a direct call goes past them.
void Ads_Manager::ResetMediumBannerPos(fw::AdViewPosition position) {
    fw::MediationSdk &sdk = fw::Services::Mediation();
    sdk.HideMRec(LovinMRec);
    sdk.UpdateMRecPosition(LovinMRec, position);
    sdk.ShowMRec(LovinMRec);
    fw::Log::Info("Show MRec on New Position");
}

// ---- events ----------------------------------------------------------------------------------

void Ads_Manager::OnBannerAdLoadedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Banner ad loaded");
    // Must be set before the call below, because ShowSmallBanner returns while it is false.
    isBannerShowing = true;
    if (isShowBanner)
        ShowSmallBanner();
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Banner ad loaded");
    // The same order as for banner 1: ShowSmallBanner2 tests this flag first.
    isBanner2Showing = true;
    if (isShowBanner)
        ShowSmallBanner2();
}

void Ads_Manager::OnMRecAdLoadedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("MRec ad loaded");
    // Nothing is shown from here; the flag lets the next ShowMRecAdsLovin through.
    isMRecShowing = true;
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string &, const fw::ErrorInfo &errorInfo) {
    fw::Log::Info("Banner ad failed to load with error code: " + errorInfo.CodeName());
    // Later show requests now return early until a loaded event sets the flag again. A strip
    // already on screen is not hidden.
    isBannerShowing = false;
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string &, const fw::ErrorInfo &errorInfo) {
    fw::Log::Info("Banner ad failed to load with error code: " + errorInfo.CodeName());
    isBanner2Showing = false;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string &, const fw::ErrorInfo &errorInfo) {
    fw::Log::Info("MRec ad failed to load with error code: " + errorInfo.CodeName());
    // Blocks ShowMRecAdsLovin until the next successful load.
    isMRecShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Banner ad clicked");
    // The click handlers of the other formats, interstitial and rewarded video included, raise
    // this same flag.
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("MRec ad clicked");
    OppenApp_Not_Shown = true;
}
