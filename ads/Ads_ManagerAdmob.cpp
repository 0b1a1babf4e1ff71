// Ads_Manager: the second network's interstitial. At most one is held; it is requested when
// the network's mobile-ads adapter is ready and again after each close, and a screen's request
// falls back to the mediation interstitial when none can be shown. The SDK's callbacks arrive
// on its own thread and are handed to the main thread before a handler runs.
#include "AdGate.h"
#include "Ads_Manager.h"
#include "MainThread.h"
#include "RemoteConfig.h"
#include "RemoteConfigurationSetting.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

void Ads_Manager::ShowAdmobInterstitial() {
    if (AdGate::AdsRemoved() || !RemoteConfig::IsAddEnable() || !isAdmobInitialized ||
        adsStatus != AdType::Ads)
        return; // no fallback either
    // Reachability picks the text only: a held interstitial shows offline too.
    fw::Log::Info(AdGate::Reachable() ? "QV >> Admob:iad:ShowCall"
                                      : "QV >> Admob:iad:ShowCall:Offline");
    if (IsInterstitialAdAvailable()) {
        fw::Log::Info("QV >> Admob:iad:WillDisplay");
        interstitialAd->Show();
        return;
    }
    ShowInterstitial();
    fw::Log::Info("QV >> Admob:Interstitial Ad No Inventory.");
}

void Ads_Manager::LoadAdmobInterstitial() {
    // The remote ad switch is not tested: loads run while it is off. Loading is the only
    // guard against two loads in flight.
    if (!isAdmobInitialized || IsInterstitialAdAvailable() ||
        iAdStatus == AdLoadingStatus::Loading || adsStatus != AdType::Ads || !AdGate::Reachable() ||
        AdGate::AdsRemoved())
        return;
    fw::Log::Info("QV >> Admob: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(std::string ID) {
    if (interstitialAd)
        DestroyInterstitialAd();
    fw::Services::SecondNetwork().LoadInterstitialAd(
        ID, CreateAdRequest(),
        ToMainThread<std::shared_ptr<fw::InterstitialAd>, const fw::LoadAdError *>(
            *this, [this](std::shared_ptr<fw::InterstitialAd> ad, const fw::LoadAdError *error) {
                OnInterstitialAdLoaded(std::move(ad), error);
            }));
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd)
        return;
    fw::Log::Info("QV >> Admob:Interstitial Ad Destroyed.");
    // Released before the app-open step, so a failure there cannot leave a destroyed ad held.
    std::shared_ptr<fw::InterstitialAd> ad = std::move(interstitialAd);
    ad->Destroy();
    if (remoteSetting->showappOpenOnAdmobClose)
        ShowAdmobAppOpenAd();
}

bool Ads_Manager::IsInterstitialAdAvailable() const {
    return interstitialAd && interstitialAd->CanShowAd();
}

bool Ads_Manager::IsInterstitialAdReady() const {
    return IsInterstitialAdAvailable();
}

void Ads_Manager::OnInterstitialAdLoaded(std::shared_ptr<fw::InterstitialAd> ad,
                                         const fw::LoadAdError *error) {
    // A failure is not retried; the next request comes with the next adapter-ready step.
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        fw::Log::Info("QV >> Admob:Interstitial Ad failed to load with error: " +
                      error->GetMessage());
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        fw::Log::Info("QV >> Admob:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    fw::Log::Info("QV >> Admob:Interstitial Ad loaded.");
    interstitialAd = ad;
    RegisterInterstitialHandlers(*ad);
}

void Ads_Manager::RegisterInterstitialHandlers(fw::InterstitialAd &ad) {
    ad.OnAdFullScreenContentOpened += ToMainThread<>(*this, [] {
        iAdStatus = AdLoadingStatus::NotLoaded;
        fw::Log::Info("QV >> Admob:Interstitial Ad open.");
    });
    ad.OnAdFullScreenContentClosed += ToMainThread<>(*this, [this] {
        // The shown ad can no longer be shown, so the reload destroys it (and may bring up the
        // app-open ad) before loading the next.
        iAdStatus = AdLoadingStatus::NotLoaded;
        LoadAdmobInterstitial();
        fw::Log::Info("QV >> Admob: Interstitial Ad closed.");
        OppenApp_Not_Shown = true;
    });
    ad.OnAdImpressionRecorded += ToMainThread<>(
        *this, [] { fw::Log::Info("QV >> Admob:Interstitial Ad recorded an impression."); });
    ad.OnAdClicked += ToMainThread<>(*this, [] {
        fw::Log::Info("QV >> Admob:Interstitial Ad recorded a click.");
        OppenApp_Not_Shown = true;
    });
    ad.OnAdFullScreenContentFailed +=
        ToMainThread<const fw::AdError &>(*this, [](const fw::AdError &error) {
            fw::Log::Info("QV >> Admob:Interstitial Ad failed to show with error: " +
                          error.GetMessage());
        });
    ad.OnAdPaid += ToMainThread<const fw::AdValue &>(*this, [](const fw::AdValue &value) {
        // Not reported to analytics: only the mediation network's revenue is.
        fw::Log::Info("Interstitial ad received a paid event. (currency: " + value.CurrencyCode +
                      ", value: " + std::to_string(value.Value));
    });
}
