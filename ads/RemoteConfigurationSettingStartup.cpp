// RemoteConfigurationSetting: the launch's fill of the remote switches and the start of the ad
// networks once the remote-configuration service has answered.
#include "Ads_Manager.h"
#include "RemoteConfig.h"
#include "RemoteConfigurationSetting.h"
#include "platform/engine/Log.h"
#include "platform/services/AsyncOperation.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"

void RemoteConfigurationSetting::Start() {
    StartSequence(StartUp());
}

fw::Sequence RemoteConfigurationSetting::StartUp() {
    // Whatever an earlier answer stored, readers see the scene values until this launch's answer.
    ApplyInspectorValues();

    const std::shared_ptr<fw::AsyncOperation> services = InitializeServices();
    while (!services->IsDone())
        co_await fw::NextFrame();

    fw::RemoteConfigService &config = fw::Services::RemoteConfig();
    // Never removed; bound to this component so a destroyed copy is not called.
    config.FetchCompleted.Subscribe(*this, [this](const fw::ConfigResponse &configResponse) {
        OnRemoteConfigFetched(configResponse);
    });
    config.FetchConfigs(UserAttributes{}, AppAttributes{});
}

std::shared_ptr<fw::AsyncOperation> RemoteConfigurationSetting::InitializeServices() {
    auto task = std::make_shared<fw::AsyncOperation>();
    std::shared_ptr<fw::AsyncOperation> initialization;
    std::string callFailure;
    try {
        initialization = fw::Services::Games().Initialize();
        if (!initialization)
            callFailure = "the game services gave no operation";
    } catch (const std::exception &e) {
        callFailure = e.what();
    }
    if (!callFailure.empty()) {
        ServicesFailed(callFailure);
        task->Complete();
        return task;
    }
    initialization->OnDone(
        [self = fw::Ref<RemoteConfigurationSetting>(this), task](const fw::AsyncOperation &op) {
            // The task completes even if this step fails or the component is gone.
            if (self) {
                fw::Engine::Guard("RemoteConfigurationSetting.InitializeServices", [&] {
                    if (op.Failed())
                        self->ServicesFailed(op.Error());
                    else
                        fw::Log::Info("Services initialized");
                });
            }
            task->Complete();
        });
    return task;
}

void RemoteConfigurationSetting::ServicesFailed(const std::string &error) {
    fw::Log::Warning("Services failed to initialize (" + error + "), using scene values");
    ApplyInspectorValues();
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const fw::ConfigResponse &configResponse) {
    // The request status is not looked at: a failed request answered from the stored copy
    // counts as cached.
    if (configResponse.requestOrigin == fw::ConfigOrigin::Cached ||
        configResponse.requestOrigin == fw::ConfigOrigin::Remote) {
        ApplyRemoteValues();
    } else {
        fw::Log::Info("Remote config gave its defaults, using scene values");
        ApplyInspectorValues();
    }
    adsManager->InitializeMaxlovin();
}

void RemoteConfigurationSetting::ApplyInspectorValues() {
    RemoteConfig::IsAddEnable(isAd);
    RemoteConfig::IshowMenuAd1st(IshowMenuAd1st);
    RemoteConfig::IshowMenuAd2nd(IshowMenuAd2nd);
    RemoteConfig::IshowMenuAd3rd(IshowMenuAd3rd);
    RemoteConfig::IshowMenuAd4th(IshowMenuAd4th);
    RemoteConfig::MainMenu2ndMaxAppOpen(MainMenu2ndMaxAppOpen);
    RemoteConfig::ShowAdmob3rdAd(ShowAdmob3rdAd);
    RemoteConfig::ShowAdmob4thAd(ShowAdmob4thAd);
    RemoteConfig::IsEnableAppOpen(IsEnableAppOpen);
    RemoteConfig::IshowIntroAdmob(IshowIntroAdmob);
    RemoteConfig::AdmobFirstAd(AdmobFirstAd);
    RemoteConfig::AdmobSecondAd(AdmobSecondAd);
    RemoteConfig::IshowPauseAdmob(IshowPauseAdmob);
    RemoteConfig::IshowCompleteAdmob(IshowCompleteAdmob);
    RemoteConfig::IshowFailAdmob(IshowFailAdmob);
    RemoteConfig::IsShowRoyalpass(IsShowRoyalpass);
    RemoteConfig::IsDisableSelection(IsDisableSelection);
    RemoteConfig::AdsBrakeTime(AdsBrakeTime);
    RemoteConfig::ShowAlternativeIntersitial(ShowAlternativeIntersitial);
    RemoteConfig::IshowRoyapassAd(IshowRoyapassAd);
    RemoteConfig::IshowRoyapassAdmob(IshowRoyapassAdmob);
    RemoteConfig::IsShowAddBreakDuringTutorial(IsShowAddBreakDuringTutorial);
}

void RemoteConfigurationSetting::ApplyRemoteValues() {
    const fw::RuntimeConfig &config = fw::Services::RemoteConfig().appConfig();
    // Each read defaults to the field, so a key the answer lacks changes nothing.
    isAd = config.GetBool("IsAdShow", isAd);
    RemoteConfig::IsAddEnable(isAd);
    RemoteConfig::IshowMenuAd1st(config.GetBool("IsShowMenuAd1st", IshowMenuAd1st));
    RemoteConfig::IshowMenuAd2nd(config.GetBool("IshowMenuAd2nd", IshowMenuAd2nd));
    RemoteConfig::IshowMenuAd3rd(config.GetBool("IshowMenuAd3rd", IshowMenuAd3rd));
    RemoteConfig::IshowMenuAd4th(config.GetBool("IshowMenuAd4th", IshowMenuAd4th));
    RemoteConfig::IshowIntroAdmob(config.GetBool("IshowIntroAdmob", IshowIntroAdmob));
    RemoteConfig::IshowPauseAdmob(config.GetBool("IshowPauseAdmob", IshowPauseAdmob));
    RemoteConfig::IshowFailAdmob(config.GetBool("IshowFailAdmob", IshowFailAdmob));
    RemoteConfig::IshowCompleteAdmob(config.GetBool("IshowCompleteAdmob", IshowCompleteAdmob));
    RemoteConfig::IshowRoyapassAd(config.GetBool("IshowRoyapassAd", IshowRoyapassAd));
    RemoteConfig::IshowRoyapassAdmob(config.GetBool("IshowRoyapassAdmob", IshowRoyapassAdmob));
    RemoteConfig::MainMenu2ndMaxAppOpen(
        config.GetBool("MainMenu2ndMaxAppOpen", MainMenu2ndMaxAppOpen));
    RemoteConfig::ShowAdmob3rdAd(config.GetBool("ShowAdmob3rdAd", ShowAdmob3rdAd));
    RemoteConfig::ShowAdmob4thAd(config.GetBool("ShowAdmob4thAd", ShowAdmob4thAd));
    RemoteConfig::IsEnableAppOpen(config.GetBool("isShowAppOpen", IsEnableAppOpen));
    RemoteConfig::AdmobFirstAd(config.GetBool("MainMenu1stAdmobAd", AdmobFirstAd));
    RemoteConfig::AdmobSecondAd(config.GetBool("MainMenu2ndAdmobAd", AdmobSecondAd));
    RemoteConfig::IsShowRoyalpass(config.GetBool("ShowSelections", IsShowRoyalpass));
    RemoteConfig::IsDisableSelection(
        config.GetBool("HideAllLoadingAfterOneTimeShow", IsDisableSelection));
    RemoteConfig::AdsBrakeTime(config.GetInt("AdsBrakeTime", AdsBrakeTime));
    RemoteConfig::IsAdNumber(config.GetInt("isadnumber", isadnumber));
    ResumeAppOpenTime = config.GetInt("ResumeAppOpenTime", ResumeAppOpenTime);
    RemoteConfig::ShowAlternativeIntersitial(
        config.GetBool("ShowAlternativeIntersitial", ShowAlternativeIntersitial));
    RemoteConfig::IsShowAddBreakDuringTutorial(
        config.GetBool("IsShowAddBreakDuringTutorial", IsShowAddBreakDuringTutorial));
    AdBanner = config.GetBool("MaxBanner1", AdBanner);
    ShowAppOpenOnResume = config.GetBool("ShowAppOpenOnResume", ShowAppOpenOnResume);
    AdBannerAdaptive = config.GetBool("AdBannerAdaptive", AdBannerAdaptive);
    AdBanner2 = config.GetBool("MaxBanner2", AdBanner2);
    AdMrec = config.GetBool("AdMrec", AdMrec);
    FirstAdmobAppOpen = config.GetBool("AdmobFirsAppOpen", FirstAdmobAppOpen);
    CloseAppOpen = config.GetBool("IsShowAppOpenOnClose", CloseAppOpen);
    showappOpenOnAdmobClose =
        config.GetBool("IsShowAppOpenOnAdmobIntersitialClose", showappOpenOnAdmobClose);
    showMaxappOpenOnAdmobClose =
        config.GetBool("showMaxappOpenOnAdmobClose", showMaxappOpenOnAdmobClose);
    SecondAdmobAppOpen = config.GetBool("AdmobSecondAppOpen", SecondAdmobAppOpen);
    IsAdmobAppOpen = config.GetBool("IsAdmobAppOpen", IsAdmobAppOpen);
    adsManager->isAdmobAppOpen = IsAdmobAppOpen;
}
