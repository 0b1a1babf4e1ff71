// Each scene builds from the shipped content without an error line and holds what its
// components expect of the designer's layout.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "gameplay/CustomJoystick.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Harvestor.h"
#include "gameplay/ObjectEnabl.h"
#include "gameplay/ObjectRotation.h"
#include "gameplay/Player.h"
#include "gameplay/SimpleCameraRotate.h"
#include "gameplay/SimpleJoystickController.h"
#include "gameplay/TractorTrigger.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/MusicScript.h"
#include "menus/SceneLoad.h"
#include "menus/SoundScript.h"
#include "menus/Splash.h"
#include "menus/TypewriterWith_SoundsScripts.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/Scenes.h"

namespace {

// Answers every fetch at once as a failed request with nothing stored: the scene fallbacks apply.
struct OfflineRemoteConfig : fw::RemoteConfigService {
    void Fetch(const fw::ConfigAttributes &, const fw::ConfigAttributes &) override {
        Deliver({}, {fw::ConfigOrigin::Default, fw::ConfigRequestStatus::Failed, "offline"});
    }
};

struct SceneBuild : ::testing::Test {
    void SetUp() override {
        fw::Log::SetEcho(false);
        fw::ResetProcessState();
        fw::PlayerPrefs::OpenInMemory();
        fw::PlayerPrefs::DeleteAll();
        // The shipped simulated networks, logging into a folder of this process's own.
        fw::InstallShippedAdServices(
            fw::Settings::LoadFiles(fw::Paths::ContentDir() / "settings.json", {}), dataDir);
        fw::Services::SetGames(std::make_shared<fw::StandInGameServices>());
        fw::Services::SetRemoteConfig(std::make_shared<OfflineRemoteConfig>());
        fw::Application::SetInternetReachability(fw::NetworkReachability::NotReachable);
    }
    void TearDown() override {
        fw::ResetProcessState();
        std::filesystem::remove_all(dataDir);
        fw::Log::SetEcho(true);
    }

    static std::string Errors() {
        std::string all;
        for (const fw::LogLine &l : fw::Log::Lines())
            if (l.level == fw::LogLevel::Error)
                all += l.text + "\n";
        return all;
    }
    void Load(int buildIndex, float seconds = 0.5f) {
        scenes::RegisterAll(engine, content);
        engine.LoadSceneNow(buildIndex);
        engine.Simulate(seconds);
    }
    static fw::GameObject &Find(const std::string &name) {
        fw::GameObject *o = nullptr;
        for (auto &each : fw::Engine::Get().objects())
            if (each->name == name)
                o = each.get();
        if (!o)
            throw std::runtime_error("no object " + name);
        return *o;
    }

    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("furrow-scenes-" + std::to_string(::getpid()));
    scenes::Content content = scenes::Content::Load(scenes::Content::DefaultFile());
    fw::Engine engine;
};

TEST_F(SceneBuild, NamesAndBuildIndices) {
    Load(scenes::SplashBuildIndex);
    EXPECT_EQ(engine.activeScene().name, "Splash");
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    for (auto [name, index] : {std::pair{"Boot", 0}, std::pair{"IntroScene", 3},
                               std::pair{"GamePlay", 2}, std::pair{"MainMenu", 4}}) {
        engine.LoadScene(name);
        engine.Step();
        EXPECT_EQ(engine.activeScene().name, name);
        EXPECT_EQ(engine.activeScene().buildIndex, index);
    }
    EXPECT_EQ(Errors(), "");
}

// The game starts at build index 0, whose only job is to pass on to the splash at index 1.
TEST_F(SceneBuild, TheBootScenePassesOnToTheSplash) {
    scenes::RegisterAll(engine, content);
    engine.LoadSceneNow(scenes::BootBuildIndex);
    EXPECT_EQ(engine.activeScene().name, "Boot");
    EXPECT_NE(engine.FindObjectOfType<SceneLoad>(), nullptr);
    engine.Step();
    engine.Step();
    EXPECT_EQ(engine.activeScene().name, "Splash");
    EXPECT_EQ(engine.activeScene().buildIndex, SceneLoad::NextBuildIndex);
    EXPECT_TRUE(Find("PrivacyPanel").activeSelf());
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, SplashPlacesThePersistentObjects) {
    Load(scenes::SplashBuildIndex);
    EXPECT_EQ(Errors(), "");
    ASSERT_TRUE(Ads_Manager::Instance);
    ASSERT_TRUE(RemoteConfigurationSetting::instance);
    EXPECT_EQ(RemoteConfigurationSetting::instance->adsManager.get(), Ads_Manager::Instance.get());
    EXPECT_EQ(Ads_Manager::Instance->MaxSdkKey, content.maxSdkKey);
    EXPECT_TRUE(Ads_Manager::Instance->NoAdLoaded);
    EXPECT_TRUE(MusicScript::instance);
    EXPECT_TRUE(SoundScript::instance);
    EXPECT_TRUE(Find("PrivacyPanel").activeSelf());

    // They outlive the loads that follow, and the menu starts no second copy.
    engine.LoadScene("IntroScene");
    engine.Step();
    engine.LoadScene("MainMenu");
    engine.Step();
    EXPECT_TRUE(Ads_Manager::Instance);
    EXPECT_TRUE(RemoteConfigurationSetting::instance);
    EXPECT_TRUE(MusicScript::instance);
    EXPECT_TRUE(SoundScript::instance);
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, IntroOkWaitsForTheMission) {
    Load(scenes::IntroBuildIndex, 0.1f);
    auto *ok = Find("OkBtn").GetComponent<fw::Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->interactable);
    engine.Simulate(content.typingSpeed * 200.0f);
    EXPECT_TRUE(ok->interactable);
    EXPECT_EQ(Find("MissionText").GetComponent<fw::Text>()->text, content.missions.at(0));
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, MainMenuChainReachesTheLevelPages) {
    Load(scenes::MainMenuBuildIndex, 0.1f);
    auto click = [&](const std::string &name) {
        auto *b = Find(name).GetComponent<fw::Button>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->Click()) << name;
        engine.Simulate(4.5f);
    };
    click("PlayBtn");
    click("GarageSelect");
    click("CareerModeBtn");
    click("SunnyBtn");
    click("FarmerSelect");
    click("SummerFarmBtn");
    EXPECT_TRUE(Find("levelpanel").activeInHierarchy());
    // Only the walk-in level is open on a fresh install.
    EXPECT_TRUE(Find("Level0Btn").GetComponent<fw::Button>()->IsInteractable());
    EXPECT_FALSE(Find("LevelBtn1").GetComponent<fw::Button>()->IsInteractable());
    EXPECT_EQ(LevelSelection::instance->LevelButton.size(), content.levels.size() - 1);
    // The page rule needs as many buttons on every page.
    EXPECT_EQ(LevelSelection::instance->LevelButton.size() % LevelSelection::instance->Panel.size(),
              0u);
    click("Level0Btn");
    EXPECT_EQ(engine.activeScene().name, "GamePlay");
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, GamePlayHoldsWhatTheControllerNeeds) {
    Load(scenes::GamePlayBuildIndex);
    EXPECT_EQ(Errors(), "");
    ASSERT_TRUE(GamePlay::Instance);
    GamePlay &g = *GamePlay::Instance;
    EXPECT_EQ(g.Levels.size(), content.levels.size());
    for (const auto *list : {&g.Position, &g.BlueCubePosition1, &g.BlueCubePosition2})
        EXPECT_EQ(list->size(), content.levels.size());
    EXPECT_EQ(g.LevelTime.size(), content.levels.size());
    ASSERT_EQ(g.Player.size(), content.vehiclePrices.size());
    for (const auto &v : g.Player) {
        EXPECT_EQ(v->parent(), nullptr) << v->name;
        EXPECT_GE(v->children().size(), 5u);
        EXPECT_NE(v->GetComponent<fw::CarController>(), nullptr);
        EXPECT_NE(v->GetComponent<fw::Rigidbody>(), nullptr);
        EXPECT_NE(v->GetComponent<Player>(), nullptr);
    }
    for (const auto *list : {&g.TracterLine, &g.TractorTools, &g.Particals, &g.TrollyAttched})
        EXPECT_EQ(list->size(), g.Player.size());
    // The walk-in farmer.
    fw::GameObject &farmer = *g.Farmer;
    EXPECT_EQ(farmer.tag, "Char");
    EXPECT_NE(farmer.GetComponent<SimpleJoystickController>(), nullptr);
    EXPECT_NE(farmer.GetComponent<fw::Rigidbody>(), nullptr);
    EXPECT_NE(farmer.GetComponent<fw::Collider>(), nullptr);
    ASSERT_NE(farmer.GetComponent<fw::Animator>(), nullptr);
    EXPECT_TRUE(farmer.GetComponent<fw::Animator>()->HasParameter("Speed"));
    EXPECT_TRUE(farmer.activeSelf()); // level 0 walks in
    // The harvester and at least its 400 wheat units in the harvest level.
    EXPECT_NE(g.Harvestor->GetComponent<Harvestor>(), nullptr);
    int wheat = 0;
    for (auto *c : g.Levels.at(6)->children())
        wheat += c->CompareTag("WHEAT");
    EXPECT_GE(wheat, 400);
    // Each level group holds its field (child 0) and the loose tool (child 1) first.
    for (const auto &level : g.Levels)
        EXPECT_GE(level->children().size(), 2u) << level->name;
    // The trolley is a real trailer, and every vehicle has a hitch point for it.
    EXPECT_NE(g.Trolley->GetComponent<fw::Trailer>(), nullptr);
    EXPECT_NE(g.Trolley->GetComponent<fw::Rigidbody>(), nullptr);
    for (const auto &v : g.Player)
        EXPECT_NE(v->GetComponentInChildren<fw::HitchPoint>(true), nullptr) << v->name;
    // Every camera object carries its camera; the orbit camera circles the farmer.
    for (const char *name : {"GameplayCamera", "StartSceneCamera", "FarmerCamera"})
        EXPECT_NE(Find(name).GetComponent<fw::Camera>(), nullptr) << name;
    EXPECT_EQ(g.RccCamera.get(), &Find("GameplayCamera"));
    auto *orbit = Find("FarmerCamera").GetComponent<SimpleCameraRotate>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->target.get(), g.Farmer.get());
    // Work units count on the vehicle script; spinning props are in the scene.
    EXPECT_NE(Find("Plot0").GetComponent<ObjectEnabl>(), nullptr);
    EXPECT_NE(Find("SprinklerArm").GetComponent<ObjectRotation>(), nullptr);
    // The per-level lists the level's end walks are filled.
    for (const auto *list :
         {&g.Level2Triggers, &g.Level3Triggers, &g.Level4Triggers, &g.Level6Triggers})
        EXPECT_FALSE(list->empty());
}

// The engine-start button is pressed once a level: it hides itself, so a second press cannot
// restart the instructions and move the cube back while the timer runs.
TEST_F(SceneBuild, EngineStartButtonHidesWhenPressed) {
    scenes::RegisterAll(engine, content);
    LevelSelection::LevelNo = 1;
    engine.LoadScene("GamePlay");
    engine.Simulate(1.5f);
    GamePlay &g = *GamePlay::Instance;
    ASSERT_TRUE(g.StartEngineBtn->activeSelf());
    EXPECT_TRUE(g.StartEngineBtn->GetComponent<fw::Button>()->Click());
    EXPECT_FALSE(g.StartEngineBtn->activeSelf());
    EXPECT_TRUE(GamePlay::Engine);
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, EveryTractorLevelStartsWithoutErrors) {
    scenes::RegisterAll(engine, content);
    for (int level = 1; level < static_cast<int>(content.levels.size()); ++level) {
        fw::Log::Clear();
        LevelSelection::LevelNo = level;
        Garage::_index = level % static_cast<int>(content.vehiclePrices.size());
        auto &e = engine;
        e.LoadScene("GamePlay");
        e.Simulate(1.5f);
        fw::GameObject *start = nullptr;
        for (auto &o : e.objects())
            if (o->name == "StartEngineBtn")
                start = o.get();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->activeSelf()) << "level " << level;
        EXPECT_TRUE(start->GetComponent<fw::Button>()->Click());
        e.Simulate(1.0f);
        EXPECT_TRUE(GamePlay::Instance->Levels.at(static_cast<std::size_t>(level))->activeSelf());
        EXPECT_EQ(Errors(), "") << "level " << level;
    }
}

// The farmer walks on the joystick, pressed through the pointer path, into the second tractor's
// parked area; Drive then hands that tractor over.
TEST_F(SceneBuild, WalkInFarmerTakesAParkedVehicle) {
    Load(scenes::GamePlayBuildIndex);
    GamePlay &g = *GamePlay::Instance;
    fw::GameObject &area = Find("ParkedArea1");
    ASSERT_NE(area.GetComponent<TractorTrigger>(), nullptr);
    const glm::vec3 from = g.Farmer->transform().position();
    const glm::vec3 to = area.transform().position();
    // A press on the joystick's rim, toward the area, on the screen.
    auto *base = Find("Joystick").GetComponent<fw::RectTransform>();
    ASSERT_NE(base, nullptr);
    const fw::Rect r = base->ScreenRect();
    const glm::vec2 centre = r.center();
    const glm::vec2 way = glm::normalize(glm::vec2(to.x - from.x, to.z - from.z));
    const glm::vec2 press = centre + way * (r.size().x * 0.5f);
    fw::UISystem::Get().PointerDown(press);
    for (int i = 0; i < 600 && !g.DriveBtn->activeSelf(); ++i)
        engine.Step();
    fw::UISystem::Get().PointerUp(press);
    EXPECT_EQ(Garage::_index, 1);
    ASSERT_TRUE(g.DriveBtn->activeSelf());
    EXPECT_TRUE(g.DriveBtn->GetComponent<fw::Button>()->Click());
    engine.Simulate(1.5f);
    EXPECT_FALSE(g.Farmer->activeSelf());
    EXPECT_TRUE(g.StartEngineBtn->activeSelf());
    EXPECT_TRUE(g.Player.at(1)->GetComponent<fw::CarController>()->enabled());
    EXPECT_EQ(Errors(), "");
}

TEST_F(SceneBuild, UnknownRemoteFallbackIsRefusedAtRegistration) {
    content.remoteBoolFallbacks["IsAddEnabel"] = true;
    try {
        scenes::RegisterAll(engine, content);
        FAIL() << "accepted";
    } catch (const scenes::ContentError &e) {
        EXPECT_NE(std::string(e.what()).find("remote_fallbacks.IsAddEnabel"), std::string::npos);
    }
}

// The music plays through the "Music" group and every other sound through "SFX", so the
// settings panel's two volumes reach what they name.
TEST_F(SceneBuild, MusicGoesToTheMusicGroupAndEveryOtherSoundToSfx) {
    scenes::RegisterAll(engine, content);
    engine.LoadSceneNow(scenes::SplashBuildIndex);
    engine.Step();
    for (const char *scene : {"IntroScene", "MainMenu", "GamePlay"}) {
        engine.LoadScene(scene);
        engine.Step();
        int sources = 0;
        for (auto &o : engine.objects())
            for (auto *source : o->GetComponents<fw::AudioSource>()) {
                ++sources;
                const bool music = o->GetComponent<MusicScript>() != nullptr;
                ASSERT_TRUE(source->outputAudioMixerGroup) << scene << ": " << o->name;
                EXPECT_EQ(source->outputAudioMixerGroup->name(), music ? "Music" : "SFX")
                    << scene << ": " << o->name;
            }
        EXPECT_GE(sources, 2) << scene << ": the music and the sound object at least";
    }
    // Effects at -80 dB silence the level's sounds, not the music.
    auto mixer = fw::AudioMixer::Get("GameMixer");
    ASSERT_TRUE(mixer->SetFloat("SFX", -80.0f));
    fw::AudioSource *fireworks = Find("FireworksSound").GetComponent<fw::AudioSource>();
    fw::AudioSource *music = MusicScript::instance->gameObject().GetComponent<fw::AudioSource>();
    EXPECT_LT(fireworks->EffectiveVolume(), 1e-3f);
    EXPECT_GT(music->EffectiveVolume(), 0.1f);
    mixer->ClearFloat("SFX");
    EXPECT_EQ(Errors(), "");
}

// The menu leaves space for one banner: it shows there as soon as it loads, and no second one.
TEST_F(SceneBuild, TheBannerShowsAsItLoads) {
    EXPECT_TRUE(content.showBanners);
    EXPECT_FALSE(content.doubleBanner);
    content.remoteBoolFallbacks["AdBanner"] = true;
    content.remoteBoolFallbacks["AdBanner2"] = true;
    fw::Application::SetInternetReachability(fw::NetworkReachability::ReachableViaLocalAreaNetwork);
    Load(scenes::SplashBuildIndex, 0.1f);
    ASSERT_TRUE(Ads_Manager::Instance);
    EXPECT_TRUE(Ads_Manager::Instance->isShowBanner);
    EXPECT_FALSE(Ads_Manager::Instance->isDoubleBannerBanner);
    engine.Simulate(10.0f);
    int banners = 0;
    for (const fw::AdView &v : fw::AdScreen::Views())
        if (v.format == fw::AdFormat::Banner) {
            ++banners;
            EXPECT_EQ(v.adUnitId, content.bannerUnit);
            EXPECT_TRUE(v.OnScreen());
            EXPECT_EQ(v.position, fw::ToViewPosition(content.bannerPosition));
        }
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(Errors(), "");
}

// The pause panel's toggle flips the on-screen controls and saves the choice.
TEST_F(SceneBuild, ThePausePanelsControlsToggleIsSaved) {
    Load(scenes::GamePlayBuildIndex);
    fw::VehicleSettings::mobileController = fw::MobileController::TouchScreen;
    auto *toggle = Find("ControlsBtn").GetComponent<fw::Button>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->gameObject().parent()->name, "PausePanel");
    GamePlay::Instance->Pause();
    ASSERT_TRUE(toggle->Click());
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Controlls", -1), 1);
    EXPECT_EQ(fw::VehicleSettings::mobileController, fw::MobileController::SteeringWheel);
    ASSERT_TRUE(toggle->Click());
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Controlls", -1), 0);
    EXPECT_EQ(fw::VehicleSettings::mobileController, fw::MobileController::TouchScreen);
    EXPECT_EQ(Errors(), "");
}

} // namespace

TEST_F(SceneBuild, WalkInHudTakesTouchesOnItsCanvas) {
    LevelSelection::LevelNo = 0;
    Load(scenes::GamePlayBuildIndex, 2.0f);
    EXPECT_EQ(Errors(), "");
    fw::GameObject &joy = Find("Joystick");
    ASSERT_TRUE(joy.activeInHierarchy());
    // The stick takes a touch on it; anywhere the buttons leave free the drag area does.
    const glm::vec2 centre = fw::RectTransform::ScreenRectOf(joy).center();
    EXPECT_EQ(fw::UISystem::EventTarget(centre), &joy);
    EXPECT_EQ(fw::UISystem::EventTarget(fw::Canvas::CanvasToScreen({960.0f, 700.0f})),
              &Find("DragImage"));
    // Pushing the stick forward walks the farmer.
    fw::GameObject &farmer = Find("Farmer");
    const glm::vec3 from = farmer.transform().position();
    fw::UISystem::Get().PointerDown(centre);
    fw::UISystem::Get().PointerDrag(centre + glm::vec2(0.0f, 170.0f));
    engine.Simulate(1.0f);
    fw::UISystem::Get().PointerUp(centre + glm::vec2(0.0f, 170.0f));
    engine.Step();
    const glm::vec3 to = farmer.transform().position();
    EXPECT_GT(glm::length(glm::vec2(to.x - from.x, to.z - from.z)), 0.5f);

    // On a smaller screen the canvas scales down, and the stick's rim with it.
    fw::Screen::width = 960;
    fw::Screen::height = 540;
    const fw::Rect small = fw::RectTransform::ScreenRectOf(joy);
    auto *stick = joy.GetComponent<CustomJoystick>();
    fw::UISystem::Get().PointerDown(small.center() + glm::vec2(0.0f, small.size().y * 0.5f));
    engine.Step();
    EXPECT_NEAR(stick->inputVector.y, 1.0f, 1e-4f);
    EXPECT_NEAR(stick->inputVector.x, 0.0f, 1e-4f);
    fw::UISystem::Get().PointerUp(small.center());
    engine.Step();
    fw::Screen::width = 1920;
    fw::Screen::height = 1080;
    EXPECT_EQ(Errors(), "");
}
