// Ads_Manager: the mediation interstitial and the rewarded video. Each keeps one ad loaded,
// retries a failed load after 2^min(6, n) s of game time, reloads after every show and may
// bring up app-open slot 1 when it closes. All handlers run on the main thread, where the
// mediation SDK raises its events.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "AdGate.h"
#include "Ads_Manager.h"
#include "ElapsedSeconds.h"
#include "RemoteConfigurationSetting.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"

namespace {

// One more failure in a row; the wait before the next try doubles up to 64 s.
float NextRetryDelay(std::int32_t &attempts) {
    // Stops at the largest int, since going past it would be signed overflow, which is undefined.
    // The count is raised before it is used, so the first wait is 2 s, not 1 s.
    if (attempts < std::numeric_limits<std::int32_t>::max())
        ++attempts;
    // Failures 1, 2 and 3 give 2, 4 and 8 s; the sixth gives 64 s, and so does each later one
    // because the shift is held at 6.
    return static_cast<float>(1 << std::min(6, attempts));
}

// The screen's reward runs in its own boundary: a failing one must not keep the close from
// restoring the time scale and reloading.
void PayReward(const Ads_Manager::RewardUserDelegate &reward) {
    // A copy, since the callback may ask for another video and replace NotifyReward.
    Ads_Manager::RewardUserDelegate pay = reward;
    // An empty callback is skipped, so a caller may ask for a video without passing one.
    if (pay)
        fw::Engine::Guard("Ads_Manager.NotifyReward", pay);
}

} // namespace

// ---- set-up and loads ------------------------------------------------------------------------

void Ads_Manager::InitializeInterstitialAds() {
    // Subscribes first and loads last, so the handlers that reset or continue the retry chain are
    // in place before the first result can come.
    fw::Log::Info("Initial Inters AppLovin");
    fw::MediationEvents &events = fw::Services::Mediation().Interstitial;
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnInterstitialLoadedEvent(id, info);
    });
    events.OnAdLoadFailedEvent.Subscribe(*this,
                                         [this](const std::string &id, const fw::ErrorInfo &error) {
                                             OnInterstitialFailedEvent(id, error);
                                         });
    events.OnAdDisplayFailedEvent.Subscribe(
        *this, [this](const std::string &id, const fw::ErrorInfo &error, const fw::AdInfo &info) {
            InterstitialFailedToDisplayEvent(id, error, info);
        });
    events.OnAdHiddenEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnInterstitialDismissedEvent(id, info);
    });
    events.OnAdRevenuePaidEvent.Subscribe(
        *this,
        [this](const std::string &id, const fw::AdInfo &info) { OnAdRevenuePaidEvent(id, info); });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnInterstitialAdClickedEvent(id, info);
    });
    LoadInterstitial();
}

void Ads_Manager::InitializeRewardedAds() {
    fw::Log::Info("Initial Reward AppLovin");
    fw::MediationEvents &events = fw::Services::Mediation().Rewarded;
    events.OnAdLoadedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnRewardedAdLoadedEvent(id, info);
    });
    events.OnAdLoadFailedEvent.Subscribe(*this,
                                         [this](const std::string &id, const fw::ErrorInfo &error) {
                                             OnRewardedAdFailedEvent(id, error);
                                         });
    events.OnAdDisplayFailedEvent.Subscribe(
        *this, [this](const std::string &id, const fw::ErrorInfo &error, const fw::AdInfo &info) {
            OnRewardedAdFailedToDisplayEvent(id, error, info);
        });
    events.OnAdClickedEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnRewardedAdClickedEvent(id, info);
    });
    events.OnAdHiddenEvent.Subscribe(*this, [this](const std::string &id, const fw::AdInfo &info) {
        OnRewardedAdDismissedEvent(id, info);
    });
    // The reward has an event of its own, apart from the close, and the callback given to
    // ShowRewardedVideo is paid from it.
    events.OnAdReceivedRewardEvent.Subscribe(
        *this, [this](const std::string &id, const fw::Reward &reward, const fw::AdInfo &info) {
            OnRewardedAdReceivedRewardEvent(id, reward, info);
        });
    events.OnAdRevenuePaidEvent.Subscribe(
        *this,
        [this](const std::string &id, const fw::AdInfo &info) { OnAdRevenuePaidEvent(id, info); });
    LoadRewardedVideo();
}

// Invoke finds this method by its name as text, so renaming it means changing the string in
// OnInterstitialFailedEvent too.
void Ads_Manager::LoadInterstitial() {
    if (!AdGate::Reachable())
        return; // ends a retry chain; the next show, close or display failure starts it again
    fw::Log::Info("Load Inters AppLovin");
    fw::Services::Mediation().LoadInterstitial(LovinInterstitial);
}

void Ads_Manager::LoadRewardedVideo() {
    // Returning here schedules nothing, so the retry chain ends. A later ShowRewardedVideo that
    // finds no ad ready, a close or a display failure loads again. This method too is called by
    // name through Invoke.
    if (!AdGate::Reachable())
        return;
    fw::Log::Info("Load Reward AppLovin");
    fw::Services::Mediation().LoadRewardedAd(LovinRewarded);
}

// ---- shows -----------------------------------------------------------------------------------

void Ads_Manager::ShowInterstitial() {
    // The caller gets no sign of whether an ad came up: a closed gate and an unloaded ad both just
    // return.
    if (!AdGate::Show())
        return;
    fw::Log::Info("Inters AppLovin Show Call");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    if (sdk.IsInterstitialReady(LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        fw::Log::Info("Inters AppLovin Will Display");
        sdk.ShowInterstitial(LovinInterstitial);
    } else {
        fw::Log::Info("Inters AppLovin Not Loaded");
        // The request is dropped, not queued; this load serves a later call.
        LoadInterstitial();
    }
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate callback) {
    // Offered even with ads removed or the remote switch off.
    if (!AdGate::Reachable()) {
        // Both ways of failing call EnableNoAdLoaded and drop the callback, so nothing is paid for
        // a video that was not ready.
        EnableNoAdLoaded();
        return;
    }
    fw::Log::Info("Reward AppLovin Show Call");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    if (sdk.IsRewardedAdReady(LovinRewarded)) {
        OppenApp_Not_Shown = true;
        fw::Log::Info("Reward AppLovin Will Display");
        // Stored before the show because the reward event reads it from the member. It is stored
        // in this branch alone, so a request that finds no ad ready leaves the previous callback
        // in place.
        NotifyReward = std::move(callback);
        sdk.ShowRewardedAd(LovinRewarded);
    } else {
        fw::Log::Info("Reward AppLovin Not Loaded");
        EnableNoAdLoaded();
        LoadRewardedVideo();
    }
}

// Shows the ordinary interstitial but pays a reward when it closes. Unlike ShowRewardedVideo it
// obeys AdGate::Show, and it does not call EnableNoAdLoaded when no ad can be shown.
void Ads_Manager::ShowInterstitialVideo(RewardUserDelegate callback) {
    if (!AdGate::Show())
        return;
    fw::Log::Info("Rewarded Inters AppLovin Show Call");
    fw::MediationSdk &sdk = fw::Services::Mediation();
    if (sdk.IsInterstitialReady(LovinInterstitial)) {
        fw::Log::Info("Rewarded Inters AppLovin Will Display");
        NotifyReward = std::move(callback);
        // Tells OnInterstitialDismissedEvent to pay NotifyReward, so both members must be set
        // before the ad is shown.
        interReward = true;
        sdk.ShowInterstitial(LovinInterstitial);
    } else {
        fw::Log::Info("Rewarded Inters AppLovin Not Loaded");
        LoadInterstitial();
    }
}

bool Ads_Manager::isDealayCompleteForInterAds() {
    // A stored 1 turns the spacing off: the answer is true at once and the stamp is not renewed.
    if (fw::PlayerPrefs::GetInt("InterInterval", 0) == 1)
        return true;
    fw::Log::Info("In Interval");
    // A gap of exactly 15.0 s is still refused, while 15.1 s passes. Passing also restarts the
    // interval, so asking is not free of effects: a second call right after a true answer gets
    // false, whether or not an ad was shown.
    if (ElapsedSeconds(TimeForInterAds, fw::Clock::UtcNow()) > 15.0) {
        setTime1ForInterAds();
        return true;
    }
    return false;
}

// Restarts the interval from now without testing it, so the next check in
// isDealayCompleteForInterAds has to wait it out.
void Ads_Manager::setTime1ForInterAds() {
    TimeForInterAds = fw::Clock::UtcNow();
}

// ---- interstitial events ---------------------------------------------------------------------

void Ads_Manager::OnInterstitialLoadedEvent(const std::string &, const fw::AdInfo &) {
    // Ends the run of failures, so the next failed load waits 2 s again instead of carrying on
    // from the old count.
    interstitialRetryAttempt = 0;
    fw::Log::Info("Interstitial loaded");
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string &, const fw::ErrorInfo &errorInfo) {
    // Computing the delay also counts the failure, so this must run once per failed load.
    const float delay = NextRetryDelay(interstitialRetryAttempt);
    fw::Log::Info("Interstitial failed to load with error code: " + errorInfo.CodeName());
    // The wait is in game time, so it stands still while the time scale is 0.
    Invoke("LoadInterstitial", delay);
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string &,
                                                   const fw::ErrorInfo &errorInfo,
                                                   const fw::AdInfo &) {
    fw::Log::Info("Interstitial failed to display with error code: " + errorInfo.CodeName());
    // Loads at once with no delay and leaves the retry count alone, which belongs to failed loads.
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string &, const fw::AdInfo &) {
    if (interReward) {
        fw::Log::Info("Give Reward On Inter Dismissed");
        // Cleared before paying, because the callback may call ShowInterstitialVideo and set it
        // again; clearing it afterwards would lose that second reward.
        interReward = false;
        // A time scale set by the callback does not last, as it is put back to 1 just below.
        PayReward(NotifyReward);
    }
    fw::Log::Info("Interstitial dismissed");
    // A pause panel may have stopped time before the ad came up.
    fw::Time::timeScale = 1.0f;
    LoadInterstitial();
    OppenApp_Not_Shown = true;
    if (remoteSetting->CloseAppOpen)
        ShowAdmobAppOpenAd();
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Interstitial Ad is Clicked");
    OppenApp_Not_Shown = true;
}

// ---- rewarded-video events -------------------------------------------------------------------

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string &, const fw::AdInfo &) {
    rewardedRetryAttempt = 0;
    fw::Log::Info("Rewarded ad loaded");
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string &, const fw::ErrorInfo &errorInfo) {
    // The count is separate from the interstitial's, so failures of one format do not lengthen the
    // other's wait.
    const float delay = NextRetryDelay(rewardedRetryAttempt);
    fw::Log::Info("Rewarded ad failed to load with error code: " + errorInfo.CodeName());
    Invoke("LoadRewardedVideo", delay);
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string &,
                                                   const fw::ErrorInfo &errorInfo,
                                                   const fw::AdInfo &) {
    fw::Log::Info("Rewarded ad failed to display with error code: " + errorInfo.CodeName());
    LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string &, const fw::AdInfo &) {
    fw::Log::Info("Rewarded ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string &, const fw::AdInfo &) {
    // Closing grants nothing and leaves the time scale alone; only the reward event does.
    fw::Log::Info("Rewarded ad dismissed");
    OppenApp_Not_Shown = true;
    // The next video is requested before the app-open ad may come up, so the reload does not
    // depend on that ad.
    LoadRewardedVideo();
    if (RemoteConfigurationSetting::instance->CloseAppOpen)
        ShowAdmobAppOpenAd();
}

void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string &, const fw::Reward &,
                                                  const fw::AdInfo &) {
    fw::Log::Info("Rewarded ad received reward");
    // Restored before the callback runs, so a time scale the callback sets stays in force, the
    // reverse of the interstitial's order.
    fw::Time::timeScale = 1.0f;
    PayReward(NotifyReward);
}
