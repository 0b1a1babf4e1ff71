/*
 * Tests the program from the outside in: argument parsing, the exit code and output of RunApp, the
 * address filter and clock of the platform layer, and the reset that returns process-wide statics
 * to their starting values. Parsing is tested alone first, then through RunApp with captured
 * streams. Much of the state touched here is static and outlives a test, so the tests that change
 * it clear it, restore it or check that the reset does.
 */
#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "app/App.h"
#include "gameplay/GamePlay.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/ads/AdScreen.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/services/GameServices.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleSettings.h"

using namespace furrow;

TEST(AppArgs, FlagsAndErrors) {
    std::string err;
    auto o = ParseArgs({"--headless", "--data-dir", "/tmp/x", "--frames", "60"}, err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->frames, 60);
    EXPECT_FALSE(o->verbose);
    auto v = ParseArgs({"--headless", "--verbose"}, err);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->verbose);
    // The message is a fragment to be found in the error text, not the whole of it.
    struct Bad {
        std::vector<std::string> args;
        const char *message;
    };
    // A trailing --frames has no value to take. With -3 the next word is taken as the value and
    // refused as a number, rather than read as another option.
    for (const Bad &b :
         {Bad{{"--bogus"}, "unknown option '--bogus'"}, Bad{{"--frames"}, "--frames needs a value"},
          Bad{{"--frames", "ten"}, "whole number"}, Bad{{"--frames", "-3"}, "whole number"}}) {
        // Cleared on each pass, so a message left by the previous case can't satisfy the search.
        err.clear();
        EXPECT_FALSE(ParseArgs(b.args, err));
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
}

// In the last case --help comes first but the bad flag still decides the result: exit code 2 and
// nothing on standard output. Help is therefore acted on only after all the arguments have parsed.
TEST(AppArgs, HelpAndVersionExitZeroAnUnknownFlagTwo) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out, err; // what standard output and error start with
    } cases[] = {
        {{"--help"}, 0, "usage: furrow", ""},
        {{"-h"}, 0, "usage: furrow", ""},
        {{"--version"}, 0, Version() + "\n", ""},
        {{"--bogus"}, 2, "", "furrow: unknown option '--bogus'\nusage: furrow"},
        {{"--help", "--bogus"}, 2, "", "furrow: unknown option '--bogus'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        // Owns the characters that argv points into. It must be complete before the pointers are
        // taken, since adding a word could move the strings.
        std::vector<std::string> words = {"furrow"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        for (auto &w : words)
            argv.push_back(w.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunApp(static_cast<int>(argv.size()), argv.data());
        // Both captures are ended before any check, so that a failure message is printed normally
        // and not swallowed.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        // Compares only as many characters as are expected, which makes it a prefix test. An empty
        // expectation would match anything, so that case gets its own check below.
        EXPECT_EQ(out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(err.substr(0, c.err.size()), c.err);
        if (c.out.empty()) {
            EXPECT_EQ(out, "");
        }
    }
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(Version().rfind("furrow ", 0), 0u);
    EXPECT_NE(Usage().find("--version"), std::string::npos);
}

TEST(Application, OpenUrlAcceptsOnlyWebAddresses) {
    fw::Engine engine;
    // The log is shared by the whole process; clearing it ties the refusal found below to this
    // test.
    fw::Log::Clear();
    EXPECT_TRUE(fw::Application::OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(fw::Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(fw::Application::OpenURL("javascript:alert(1)"));
    // Refused addresses must not be recorded as opened.
    EXPECT_EQ(fw::Application::OpenedUrls(),
              std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(fw::Log::Contains("Refused to open address"));
}

TEST(Application, ClockCanBeFixedAndAdvanced) {
    using namespace std::chrono;
    const auto t0 = sys_days{year{2026} / 1 / 1} + hours{10};
    // The second argument is the offset of local time from UTC. After advancing ten seconds from
    // 10:00:00, UtcNow gives 10:00:10 and Now gives 11:00:10.
    fw::Clock::SetFixed(t0, minutes{60});
    fw::Clock::Advance(seconds{10});
    EXPECT_EQ(fw::Clock::UtcNow(), t0 + seconds{10});
    EXPECT_EQ(fw::Clock::Now(), t0 + seconds{10} + hours{1});
    // The fixed clock is process-wide, so it would otherwise stay frozen for the tests that
    // follow.
    fw::Clock::UseSystem();
}

// One reset puts back every process-wide static a test or an earlier run may have changed.
TEST(ProcessState, OneResetPutsBackEveryStatic) {
    fw::Engine engine;
    fw::Log::SetEcho(false);
    // From here on, each static gets a value different from the one expected after the reset; an
    // equal value would let its check pass without any reset. A static added to the reset needs a
    // line here and one below.
    fw::Time::timeScale = 0;
    // A default TimePoint is the clock's epoch, which the system time can't equal, so the later
    // inequality shows that the clock is running again.
    fw::Clock::SetFixed(fw::Clock::TimePoint{});
    fw::Input::SetKey("w", true);
    fw::Log::Info("an old line");
    fw::Application::Quit();
    fw::Application::SetInternetReachability(fw::NetworkReachability::NotReachable);
    fw::SystemInfo::SetSystemMemorySize(512);
    fw::Screen::width = 640;
    fw::Canvas::matchWidthOrHeight = 1;
    fw::VehicleSettings::mobileController = fw::MobileController::SteeringWheel;
    // Returns false to block the sound. After the reset EngineSoundAllowed must answer true again.
    fw::VehicleHooks::engineSoundGate = [] { return false; };
    fw::VehicleHooks::trailerHitched = [] {};
    fw::ShownAd ad;
    fw::AdScreen::Show(ad);
    fw::Services::SetGames(std::make_shared<fw::StandInGameServices>());
    Ads_Manager::firstOpen = false;
    Garage::_index = 3;
    FarmerSelection::_index = 2;
    LevelSelection::LevelNo = 5;
    GamePlay::Engine = true;

    fw::ResetProcessState();
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    // The real time isn't known in advance, so the check is only that it differs from the fixed
    // one.
    EXPECT_NE(fw::Clock::UtcNow(), fw::Clock::TimePoint{});
    EXPECT_FALSE(fw::Input::GetKey("w"));
    EXPECT_EQ(fw::Log::Count(), 0u);
    EXPECT_FALSE(fw::Application::QuitRequested());
    EXPECT_EQ(fw::Application::internetReachability(),
              fw::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(fw::SystemInfo::systemMemorySize(), 4096);
    EXPECT_EQ(fw::Screen::width, 1920);
    EXPECT_EQ(fw::Canvas::matchWidthOrHeight, 0.5f);
    EXPECT_EQ(fw::VehicleSettings::mobileController, fw::MobileController::TouchScreen);
    EXPECT_TRUE(fw::VehicleHooks::EngineSoundAllowed());
    EXPECT_FALSE(fw::VehicleHooks::trailerHitched);
    EXPECT_EQ(fw::AdScreen::Top(), nullptr);
    EXPECT_FALSE(fw::Services::HasGames());
    EXPECT_TRUE(Ads_Manager::firstOpen);
    EXPECT_EQ(Garage::_index, 0);
    EXPECT_EQ(FarmerSelection::_index, 0);
    EXPECT_EQ(LevelSelection::LevelNo, 0);
    EXPECT_FALSE(GamePlay::Engine);
    // Echo was turned off by this test and none of the checks above cover it, so it is switched
    // back on explicitly.
    fw::Log::SetEcho(true);
}
