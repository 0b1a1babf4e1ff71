// Ads_Manager: the start of both ad networks. The call itself creates no ad; each network's
// initialised callback sets up that network's formats, testing "RemoveAds" and reachability
// once, when the callback arrives, and never the remote ad switch (the show gates do that).
#include "AdGate.h"
#include "Ads_Manager.h"
#include "MainThread.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

void Ads_Manager::InitializeMaxlovin() {
    fw::MediationSdk &sdk = fw::Services::Mediation();
    // The player is not asked.
    sdk.SetHasUserConsent(true);
    fw::Log::Info("Initial Max AppLovin");
    sdk.OnSdkInitializedEvent.Subscribe(*this, [this](const fw::SdkConfiguration &configuration) {
        OnSdkInitialized(configuration);
    });
    sdk.SetSdkKey(MaxSdkKey);
    sdk.InitializeSdk();
    InitializeAdmob();
}

void Ads_Manager::InitializeAdmob() {
    // The SDK completes on its own thread; the handler runs on the main thread.
    fw::Services::SecondNetwork().Initialize(ToMainThread<const fw::InitializationStatus &>(
        *this, [this](const fw::InitializationStatus &status) { OnAdmobInitialized(status); }));
}

void Ads_Manager::OnSdkInitialized(const fw::SdkConfiguration &) {
    fw::Log::Info("InitSuccess");
    // Offline now means no mediation format for the run, unless the SDK reports again.
    if (!AdGate::Reachable())
        return;
    if (!AdGate::AdsRemoved()) {
        InitializeSmallBanner();
        if (isDoubleBannerBanner)
            InitializeSmallBanner2();
        if (isAdmobAppOpen)
            InitializeAppOppen();
        InitializeMediumBanner();
        InitializeInterstitialAds();
    }
    // Rewarded videos stay on offer after ads are removed.
    InitializeRewardedAds();
}

void Ads_Manager::OnAdmobInitialized(const fw::InitializationStatus &status) {
    fw::Log::Info("QV >> Admob:Initialized");
    for (const auto &[className, adapter] : status.getAdapterStatusMap()) {
        switch (adapter.InitializationState) {
        case fw::AdapterState::NotReady:
            fw::Log::Info("QV >> Adapter: " + adapter.Description + " not ready.Name=" + className);
            break;
        case fw::AdapterState::Ready:
            fw::Log::Info("QV >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
            break;
        }
    }
}

void Ads_Manager::MediationAdapterConsent(std::string AdapterClassname) {
    if (AdapterClassname.find("MobileAds") == std::string::npos)
        return;
    fw::Log::Info("QV >> Admob consent is send");
    isAdmobInitialized = true;
    if (AdGate::AdsRemoved())
        return;
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        LoadAdmobAppOpenAd2();
    }
    LoadAdmobInterstitial();
}
