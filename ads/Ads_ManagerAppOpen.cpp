// Ads_Manager: app-open ads and the resume rule. The mediation app-open ad shows only at the
// first open of a run; the second network's slot 1 is the game's app-open ad (first open,
// return to the game, after full-screen ads close); slot 2 shows only at its own first load.
// The second network's callbacks arrive on its thread and are handed to the main thread.
#include "AdGate.h"
#include "Ads_Manager.h"
#include "ElapsedSeconds.h"
#include "MainThread.h"
#include "RemoteConfig.h"
#include "RemoteConfigurationSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

// The two slots are one design applied twice; this names one slot's own fields.
struct Ads_Manager::AppOpenSlot {
    std::shared_ptr<fw::AppOpenAd> &ad;
    const TimeSpan &timeout;
    DateTime &expireTime;
    bool &firstOpenFlag;
    bool RemoteConfigurationSetting::*remoteSwitch;
};

Ads_Manager::AppOpenSlot Ads_Manager::Slot(int number) {
    if (number == 1)
        return {appOpenAd, APPOPEN_TIMEOUT, appOpenExpireTime, firstOpen,
                &RemoteConfigurationSetting::FirstAdmobAppOpen};
    return {appOpenAd2, APPOPEN_TIMEOUT2, appOpenExpireTime2, firstOpen2,
            &RemoteConfigurationSetting::SecondAdmobAppOpen};
}

fw::AdRequest Ads_Manager::CreateAdRequest() const {
    return fw::AdRequest{};
}

// ---- the second network's slots --------------------------------------------------------------

bool Ads_Manager::SlotAvailable(int number) const {
    const auto &ad = number == 1 ? appOpenAd : appOpenAd2;
    const DateTime expires = number == 1 ? appOpenExpireTime : appOpenExpireTime2;
    // Expiry is stamped and tested in local time.
    return ad && ad->CanShowAd() && fw::Clock::Now() < expires;
}

bool Ads_Manager::IsAppOpenAdAvailable() const {
    return SlotAvailable(1);
}
bool Ads_Manager::IsAppOpenAdAvailable2() const {
    return SlotAvailable(2);
}

void Ads_Manager::LoadAdmobAppOpenAd() {
    RequestSlot(1);
}
void Ads_Manager::LoadAdmobAppOpenAd2() {
    RequestSlot(2);
}
void Ads_Manager::LoadAdmobOpenAd(std::string ID) {
    LoadSlot(1, ID);
}
void Ads_Manager::LoadAdmobOpenAd2(std::string ID) {
    LoadSlot(2, ID);
}
void Ads_Manager::DestroyAppOpenAd() {
    DestroySlot(1);
}
void Ads_Manager::DestroyAppOpenAd2() {
    DestroySlot(2);
}
void Ads_Manager::ShowAdmobAppOpenAd() {
    ShowSlot(1);
}
void Ads_Manager::ShowAdmobAppOpenAd2() {
    ShowSlot(2);
}

void Ads_Manager::RequestSlot(int number) {
    // The remote ad switch is not tested: loads run while it is off.
    if (!isAdmobInitialized || SlotAvailable(number) || adsStatus != AdType::Ads ||
        !AdGate::Reachable() || AdGate::AdsRemoved() ||
        !((*remoteSetting).*Slot(number).remoteSwitch))
        return;
    fw::Log::Info("QV >> Admob: AppOpen Ad : LoadRequest");
    LoadSlot(number, ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

void Ads_Manager::LoadSlot(int number, const std::string &ID) {
    if (Slot(number).ad)
        DestroySlot(number);
    fw::Services::SecondNetwork().LoadAppOpenAd(
        ID, CreateAdRequest(),
        ToMainThread<std::shared_ptr<fw::AppOpenAd>, const fw::LoadAdError *>(
            *this, [this, number](std::shared_ptr<fw::AppOpenAd> ad, const fw::LoadAdError *error) {
                OnAppOpenAdLoaded(number, std::move(ad), error);
            }));
}

void Ads_Manager::DestroySlot(int number) {
    AppOpenSlot slot = Slot(number);
    if (!slot.ad)
        return;
    std::shared_ptr<fw::AppOpenAd> ad = std::move(slot.ad);
    ad->Destroy();
}

void Ads_Manager::OnAppOpenAdLoaded(int number, std::shared_ptr<fw::AppOpenAd> ad,
                                    const fw::LoadAdError *error) {
    // A failed load is not retried: the slot stays empty until the next request.
    if (error) {
        fw::Log::Info("QV >> Admob: AppOpen Ad : failed to load with error: " +
                      error->GetMessage());
        return;
    }
    if (!ad) {
        fw::Log::Info("QV >> Admob: AppOpen Ad : failed to load : ");
        return;
    }
    fw::Log::Info("QV >> Admob: AppOpen Ad : loaded. Please background the app and return.");
    AppOpenSlot slot = Slot(number);
    slot.ad = ad;
    slot.expireTime = fw::Clock::Now() + slot.timeout;
    RegisterAppOpenHandlers(number, *ad);

    // The first to load takes the first-open show; the flag goes even when the switch is off.
    if (slot.firstOpenFlag) {
        slot.firstOpenFlag = false;
        fw::Log::Info("FirstOpen AppOpen Ad");
        if ((*remoteSetting).*slot.remoteSwitch)
            ShowSlot(number);
    }
}

void Ads_Manager::RegisterAppOpenHandlers(int number, fw::AppOpenAd &ad) {
    // None of these touches the suppress flag or the spacing stamp.
    ad.OnAdFullScreenContentOpened +=
        ToMainThread<>(*this, [] { fw::Log::Info("QV >> Admob: AppOpen Ad : opened : "); });
    ad.OnAdFullScreenContentClosed += ToMainThread<>(*this, [this, number] {
        fw::Log::Info("QV >> Admob: AppOpen Ad : closed : ");
        if (number == 1)
            LoadAdmobAppOpenAd();
    });
    ad.OnAdImpressionRecorded += ToMainThread<>(
        *this, [] { fw::Log::Info("QV >> Admob: App open ad recorded an impression : "); });
    ad.OnAdClicked += ToMainThread<>(
        *this, [] { fw::Log::Info("QV >> Admob: App open ad recorded a click : "); });
    ad.OnAdFullScreenContentFailed +=
        ToMainThread<const fw::AdError &>(*this, [](const fw::AdError &error) {
            fw::Log::Info("QV >> Admob: App open ad failed to show with error: " +
                          error.GetMessage());
        });
    ad.OnAdPaid += ToMainThread<const fw::AdValue &>(*this, [](const fw::AdValue &value) {
        // Not reported to analytics: only the mediation network's revenue is.
        fw::Log::Info("App open ad received a paid event. (currency: " + value.CurrencyCode +
                      ", value: " + std::to_string(value.Value));
    });
}

void Ads_Manager::ShowSlot(int number) {
    if (AdGate::AdsRemoved() || !RemoteConfig::IsAddEnable())
        return;
    if (number == 1)
        fw::Log::Info(std::string("QV >> is ad available ") +
                      (isAdmobInitialized ? "True" : "False"));
    if (!isAdmobInitialized || adsStatus != AdType::Ads || !AdGate::Reachable() ||
        !((*remoteSetting).*Slot(number).remoteSwitch))
        return;
    fw::Log::Info("QV >> Admob: AppOpen Ad:ShowCall");
    if (SlotAvailable(number)) {
        fw::Log::Info("QV >> Admob: AppOpen Ad:WillDisplay");
        Slot(number).ad->Show();
    } else {
        // The request destroys a stale or spent ad before it loads.
        fw::Log::Info("QV >> Admob: AppOpen Ad: No Ad Loaded");
        RequestSlot(number);
    }
}

// ---- the mediation app-open ad ---------------------------------------------------------------

void Ads_Manager::InitializeAppOppen() {
    fw::Log::Info("Initial AppOpen AppLovin");
    // No handler for a failed load or display: such an ad simply stays unloaded.
    fw::MediationEvents &events = fw::Services::Mediation().AppOpen;
    events.OnAdHiddenEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnAppOpenDismissedEvent(id, info);
    });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnAppOpenClickedEvent(id, info);
    });
    events.OnAdRevenuePaidEvent.Subscribe(
        *this,
        [this](const std::string &id, const fw::AdInfo &info) { OnAdRevenuePaidEvent(id, info); });
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnAppOpenLoadedEvent(id, info);
    });
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (!remoteSetting->FirstAdmobAppOpen || !AdGate::Reachable() || AdGate::AdsRemoved())
        return;
    fw::Log::Info("Load AppOpen AppLovin");
    fw::Services::Mediation().LoadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (AdGate::AdsRemoved() || !RemoteConfig::IsAddEnable() || !AdGate::Reachable() ||
        !remoteSetting->FirstAdmobAppOpen)
        return;
    fw::Log::Info("AppOpen AppLovin Show Call");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    if (sdk.IsAppOpenAdReady(LovinAppOpen)) {
        fw::Log::Info("Ready To Show AppOpen AppLovin");
        sdk.ShowAppOpenAd(LovinAppOpen);
    } else {
        LoadAppOpen();
    }
}

void Ads_Manager::OnAppOpenLoadedEvent(const std::string &, const fw::AdInfo &) {
    // Only the first-open show: the ads loaded after a dismissal are never shown.
    if (!firstOpen)
        return;
    firstOpen = false;
    fw::Log::Info("FirstOpen AppOpen Ad");
    if (RemoteConfig::IsEnableAppOpen())
        ShowAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string &, const fw::AdInfo &) {
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenClickedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("AppOpen AD is Clicked");
}

// ---- the resume rule -------------------------------------------------------------------------

void Ads_Manager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        return;
    fw::AudioListener::SetPause(false);
    // Until the mediation app-open ad or slot 1 has loaded once, a return does nothing more.
    if (firstOpen)
        return;
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    // The stamp moves even when the two switches below are off.
    if (!isDealayCompleteForAppOpenAds())
        return;
    if (!remoteSetting->CloseAppOpen)
        return;
    if (!isAdmobAppOpen)
        return;
    ShowAdmobAppOpenAd();
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if (ElapsedSeconds(TimeForAppOpenAds, fw::Clock::UtcNow()) > 10.0) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() {
    TimeForAppOpenAds = fw::Clock::UtcNow();
}
