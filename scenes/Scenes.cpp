#include "Scenes.h"

#include <memory>

#include "AutopilotRoute.h"
#include "Models.h"
#include "SceneKit.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "ads/RemoteKeys.h"
#include "menus/DontDestroyOnLoad.h"
#include "menus/MusicScript.h"
#include "menus/SceneLoad.h"
#include "menus/SoundScript.h"
#include "menus/Splash.h"
#include "menus/TypewriterWith_SoundsScripts.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace scenes {
namespace {

using namespace kit;

// The remote-configuration component's scene values, by field name as the content file gives
// them. A name the component does not have is a content error, not a silent no-op; with no
// component the names are only checked.
void ApplyFallbacks(RemoteConfigurationSetting *r, const Content &c) {
    for (const auto &[name, value] : c.remoteBoolFallbacks) {
        const RemoteKey *k = FindRemoteKeyByField(name);
        if (!k || k->IsInt())
            throw ContentError("content.json: remote_fallbacks." + name +
                               " is not a switch of the remote configuration");
        if (r)
            r->*(k->boolField) = value;
    }
    for (const auto &[name, value] : c.remoteIntFallbacks) {
        const RemoteKey *k = FindRemoteKeyByField(name);
        if (!k || !k->IsInt())
            throw ContentError("content.json: remote_fallbacks." + name +
                               " is not a number of the remote configuration");
        if (r)
            r->*(k->intField) = value;
    }
}

// A silent clip long enough to be heard playing and stopping.
std::shared_ptr<fw::AudioClip> Clip(const std::string &name, int seconds) {
    return fw::AudioClip::Create(name, 44100 * seconds, 1, 44100);
}

fw::AudioSource *LoopingSource(fw::GameObject *o, const std::string &clip, bool playOnAwake,
                               bool music) {
    auto *s = Route(o->AddComponent<fw::AudioSource>(), music);
    s->clip = Clip(clip, 1); // looped, so a second plays as long as a minute
    s->loop = true;
    s->playOnAwake = playOnAwake;
    return s;
}

} // namespace

void BuildBoot(const Content &) {
    Obj("SceneLoad")->AddComponent<SceneLoad>();
}

void BuildSplash(const Content &c) {
    // The ad component and the remote configuration start here, so they exist from the first
    // frame on; both outlive every later load.
    fw::GameObject *adsObject = Obj("Ads_Manager");
    auto *ads = adsObject->AddComponent<Ads_Manager>();
    ads->MaxSdkKey = c.maxSdkKey;
    ads->LovinBanner = c.bannerUnit;
    ads->LovinBanner2 = c.banner2Unit;
    ads->LovinMRec = c.mrecUnit;
    ads->LovinInterstitial = c.interstitialUnit;
    ads->LovinRewarded = c.rewardedUnit;
    ads->LovinAppOpen = c.appOpenUnit;
    ads->ADMOB_ID.ADMOB_APP_ID = c.admobAppId;
    ads->ADMOB_ID.ADMOB_AppOpen_AD_ID = c.admobAppOpenUnit;
    ads->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = c.admobInterstitialUnit;
    // The menu leaves the banner its space; no second strip unless the content asks for one.
    ads->isShowBanner = c.showBanners;
    ads->isDoubleBannerBanner = c.doubleBanner;
    ads->_BannerPosition = c.bannerPosition;
    ads->_BannerPosition2 = c.banner2Position;
    fw::GameObject *noAd = Hidden("NoAdLoaded", adsObject);
    Label("NoAdText", noAd, "No video available right now");
    ads->NoAdLoaded = noAd;
    // The ad component outlives the splash; its popup has a canvas of its own, over the scenes'.
    c.layout.LayOut("Ads", *adsObject);

    fw::GameObject *remoteObject = Obj("RemoteConfigurationSetting");
    auto *remote = remoteObject->AddComponent<RemoteConfigurationSetting>();
    ApplyFallbacks(remote, c);
    remote->adsManager = ads;
    ads->remoteSetting = remote;
    // The fetch answers after the splash is gone; its component must still be there.
    remoteObject->AddComponent<DontDestroyOnLoad>();

    fw::GameObject *music = Obj("MusicScript");
    LoopingSource(music, "menu_music", true, true);
    music->AddComponent<MusicScript>();
    fw::GameObject *sound = Obj("SoundScript");
    LoopingSource(sound, "ambience", true, false);
    sound->AddComponent<SoundScript>();

    fw::GameObject *root = Obj("Splash");
    auto *splash = root->AddComponent<Splash>();
    splash->PrivacyPolicyUrl = c.privacyPolicyUrl;
    fw::GameObject *privacy = Obj("PrivacyPanel", root);
    Label("PrivacyText", privacy, "Please read and accept our privacy policy to play.");
    Btn("AcceptBtn", privacy, splash, &Splash::Acceptbtn);
    Btn("PrivacyPolicyBtn", privacy, splash, &Splash::Privacy);
    fw::GameObject *loading = Hidden("LoadingPanel", root);
    Label("LoadingText", loading, "Loading...");
    splash->PrivacyPanel = privacy;
    splash->LoadingPanel = loading;
    c.layout.LayOut("Splash", *root);
}

void BuildIntro(const Content &c) {
    fw::GameObject *root = Obj("Intro");
    auto *intro = root->AddComponent<TypewriterWith_SoundsScripts>();
    intro->uiText = Label("MissionText", root);
    intro->typingSpeed = c.typingSpeed;
    auto *typing = Route(Obj("TypingSound", root)->AddComponent<fw::AudioSource>());
    typing->playOnAwake = false;
    intro->audioSource = typing;
    intro->typingLoopSound = Clip("typing", 2);
    intro->levels_mission = c.missions;
    // OK waits for the text: the intro only ever makes it interactable.
    auto *ok = Btn("OkBtn", root, intro, &TypewriterWith_SoundsScripts::OnTwoOne);
    Bind(ok, intro, &TypewriterWith_SoundsScripts::OnPannelOne);
    ok->interactable = false;
    intro->ok_btn = ok;
    fw::GameObject *loading = Hidden("LoadingPenal", root);
    intro->LoadingPenal = loading;
    intro->loadingSlider = Obj("LoadingSlider", loading)->AddComponent<fw::Slider>();
    intro->loadingSlider->interactable = false; // a loading bar, not a control
    c.layout.LayOut("IntroScene", *root);
}

void RegisterAll(fw::Engine &engine, Content content) {
    ApplyFallbacks(nullptr, content); // a bad name fails here, not at the first scene load
    if (content.layout.empty())
        content.layout = Layout::Load(Layout::DefaultFile());
    CheckLevelPages(content);
    NoteContentCounts(content.vehiclePrices.size(), content.levels.size());
    auto c = std::make_shared<const Content>(std::move(content));
    // The looks and sounds of the built objects come last, so they dress whatever the builders
    // laid out.
    auto models = std::make_shared<const Models>(Models::Load(Models::DefaultFile()));
    auto dressed = [&](const std::string &scene, int buildIndex, void (*build)(const Content &)) {
        engine.RegisterScene(scene, buildIndex, [c, models, scene, build] {
            build(*c);
            models->Dress(scene);
        });
    };
    engine.RegisterScene("Boot", BootBuildIndex, [c] { BuildBoot(*c); });
    dressed("Splash", SplashBuildIndex, BuildSplash);
    dressed("IntroScene", IntroBuildIndex, BuildIntro);
    dressed("GamePlay", GamePlayBuildIndex, [](const Content &content) { BuildGamePlay(content); });
    dressed("MainMenu", MainMenuBuildIndex, BuildMainMenu);
}

void RegisterAll(fw::Engine &engine) {
    RegisterAll(engine, Content::Load(Content::DefaultFile()));
}

} // namespace scenes
