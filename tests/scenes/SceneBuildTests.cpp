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
#include "gameplay/Player.h"
#include "gameplay/SimpleJoystickController.h"
#include "gameplay/TractorTrigger.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/MusicScript.h"
#include "menus/SoundScript.h"
#include "menus/Splash.h"
#include "menus/TypewriterWith_SoundsScripts.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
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
        fw::Log::Clear();
        fw::PlayerPrefs::OpenInMemory();
        fw::PlayerPrefs::DeleteAll();
        Ads_Manager::ResetClassState();
        fw::Services::Reset();
        // The shipped simulated networks, logging into a folder of this process's own.
        fw::InstallShippedAdServices(
            fw::Settings::LoadFiles(fw::Paths::ContentDir() / "settings.json", {}), dataDir);
        fw::Services::SetGames(std::make_shared<fw::StandInGameServices>());
        fw::Services::SetRemoteConfig(std::make_shared<OfflineRemoteConfig>());
        Garage::_index = 0;
        FarmerSelection::_index = 0;
        LevelSelection::LevelNo = 0;
        fw::Time::timeScale = 1.0f;
        fw::Application::SetInternetReachability(fw::NetworkReachability::NotReachable);
    }
    void TearDown() override {
        fw::Services::Reset();
        std::filesystem::remove_all(dataDir);
        fw::Application::SetInternetReachability(
            fw::NetworkReachability::ReachableViaLocalAreaNetwork);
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
    for (auto [name, index] :
         {std::pair{"IntroScene", 1}, std::pair{"GamePlay", 2}, std::pair{"MainMenu", 3}}) {
        engine.LoadScene(name);
        engine.Step();
        EXPECT_EQ(engine.activeScene().name, name);
        EXPECT_EQ(engine.activeScene().buildIndex, index);
    }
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
    // The harvester and its 400 wheat units in the harvest level.
    EXPECT_NE(g.Harvestor->GetComponent<Harvestor>(), nullptr);
    int wheat = 0;
    for (auto *c : g.Levels.at(6)->children())
        wheat += c->CompareTag("WHEAT");
    EXPECT_EQ(wheat, 400);
    // Every level can be finished.
    for (const auto &level : g.Levels) {
        int finish = 0;
        for (auto *c : level->children())
            finish += c->CompareTag("complate");
        EXPECT_EQ(finish, 1) << level->name;
    }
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

TEST_F(SceneBuild, WalkInFarmerTakesAParkedVehicle) {
    Load(scenes::GamePlayBuildIndex);
    GamePlay &g = *GamePlay::Instance;
    fw::GameObject &area = Find("ParkedArea1");
    ASSERT_NE(area.GetComponent<TractorTrigger>(), nullptr);
    g.Farmer->transform().SetPosition(area.transform().position());
    engine.Simulate(0.1f);
    EXPECT_EQ(Garage::_index, 1);
    ASSERT_TRUE(g.DriveBtn->activeSelf());
    EXPECT_TRUE(g.DriveBtn->GetComponent<fw::Button>()->Click());
    engine.Simulate(1.5f);
    EXPECT_FALSE(g.Farmer->activeSelf());
    EXPECT_TRUE(g.StartEngineBtn->activeSelf());
    EXPECT_TRUE(g.Player.at(1)->GetComponent<fw::CarController>()->enabled());
    EXPECT_EQ(Errors(), "");
}

// Every level can be finished: the tractor levels at their finish volume, the harvest level by
// cutting its 400 wheat units. Each pays 500 and marks the level done.
TEST_F(SceneBuild, EveryLevelCanBeCompleted) {
    scenes::RegisterAll(engine, content);
    for (int level = 1; level < static_cast<int>(content.levels.size()); ++level) {
        fw::Log::Clear();
        fw::PlayerPrefs::DeleteAll();
        LevelSelection::LevelNo = level;
        engine.LoadScene("GamePlay");
        engine.Simulate(1.5f);
        GamePlay &g = *GamePlay::Instance;
        ASSERT_TRUE(g.StartEngineBtn->GetComponent<fw::Button>()->Click());
        engine.Step();
        g.Ok();
        engine.Step();
        fw::GameObject &group = *g.Levels.at(static_cast<std::size_t>(level));
        if (level == 6) {
            // Carry the harvester along the strip, a unit's length a step.
            fw::Transform &h = g.Harvestor->transform();
            for (auto *c : group.children())
                if (c->CompareTag("Roller") || c->CompareTag("WHEAT")) {
                    h.SetPosition(c->transform().position());
                    engine.Step();
                }
        } else {
            fw::GameObject *finish = nullptr;
            for (auto *c : group.children())
                if (c->CompareTag("complate"))
                    finish = c;
            ASSERT_NE(finish, nullptr);
            g.Player.at(static_cast<std::size_t>(Garage::_index))
                ->transform()
                .SetPosition(finish->transform().position());
            engine.Step();
            engine.Step();
        }
        engine.Simulate(5.5f);
        EXPECT_TRUE(g.CompletePanel->activeSelf()) << "level " << level;
        EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelSelection::LevelKey(level), 0), 1) << level;
        EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash", 0), 500) << level;
        EXPECT_EQ(Errors(), "") << "level " << level;
    }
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
