/*
 * Runs small text scripts against a menu scene in this process and checks the exit code, the two
 * output streams and the state the game is left in. The fixture's Run parses the text and hands it
 * to a new ScriptRunner on the same engine, so scene, preferences and input carry over from one
 * Run to the next within a test, while the streams start empty. A result of 0 means that all
 * commands passed, 1 that one failed or the game quit, and 2 that a line was malformed and nothing
 * ran. Log, preferences, screen size and command registry are shared by the process, so the
 * fixture resets state around each test and tests put back the screen size they change. The last
 * tests check argument splitting, script reading and the registry without the fixture.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

using namespace furrow;
using fw::GameObject;

namespace {

// Records the drags it receives, like an on-screen joystick.
struct DragPad : fw::Behaviour {
    // Positions are in screen pixels, not canvas units; the touch tests rely on the difference.
    std::vector<glm::vec2> drags;
    void OnDrag(fw::PointerEventData &e) override { drags.push_back(e.position); }
};

// A small menu: Canvas/Main/Play opens Canvas/Garage, whose Buy button is locked; Cash shows a
// label; a Music source; a drag pad in the corner; three buttons out of a finger's reach.
struct RunnerTest : ::testing::Test {
    fw::Engine engine;
    // A passing script writes its closing line to out; failures and malformed lines go to err.
    std::ostringstream out, err;
    // Set by the Menu builder, so it belongs to the scene built last and is replaced when Menu
    // loads again.
    DragPad *pad = nullptr;

    // Anchors and pivot all sit at the parent's (0, 0) corner, so a position is the element's own
    // corner in canvas units. Play at (800, 500) with size (300, 100) has its centre at (950,
    // 550), the point a click presses. The Image gives a pointer something to hit: Sheet has
    // nothing else and still covers a button.
    static GameObject *Element(const std::string &name, GameObject *parent, glm::vec2 at,
                               glm::vec2 size) {
        GameObject *o = GameObject::Create(name, parent);
        auto &r = fw::RectTransform::Of(*o);
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = at;
        r.sizeDelta = size;
        o->AddComponent<fw::Image>();
        return o;
    }

    // The preferences live in memory, so no test touches a file. The base commands must be
    // registered before a script is parsed, or their lines would be unknown. Calling this twice
    // without a TearDown between must work, as the table of failures below does so.
    void SetUp() override {
        fw::Log::SetEcho(false);
        fw::ResetProcessState();
        fw::PlayerPrefs::OpenInMemory();
        RegisterBaseScriptCommands();
        // This builder runs on each load of Menu, so clicking Back brings back an active Main and
        // a hidden Garage. The handlers capture their pointers by value because the local
        // variables are gone when a click comes.
        engine.RegisterScene("Menu", 0, [this] {
            GameObject *canvas = GameObject::Create("Canvas");
            canvas->AddComponent<fw::Canvas>();
            GameObject *main = Element("Main", canvas, {0, 0}, {1920, 1080});
            GameObject *garage = Element("Garage", canvas, {0, 0}, {1920, 1080});
            garage->SetActive(false);
            auto *play = Element("Play", main, {800, 500}, {300, 100})->AddComponent<fw::Button>();
            play->onClick.AddListener([main, garage] {
                fw::Log::Info("Play pressed");
                garage->SetActive(true);
                main->SetActive(false);
            });
            auto *buy = Element("Buy", garage, {800, 300}, {300, 100})->AddComponent<fw::Button>();
            // A locked button must never run its handler; the missing Bought key is the proof.
            buy->interactable = false;
            buy->onClick.AddListener([] { fw::PlayerPrefs::SetInt("Bought", 1); });
            auto *back = Element("Back", garage, {0, 0}, {100, 100})->AddComponent<fw::Button>();
            back->onClick.AddListener([] { fw::SceneManager::LoadScene("Menu"); });
            auto *cash = GameObject::Create("Cash", canvas)->AddComponent<fw::Text>();
            // The outer spaces are there on purpose: expect-text compares exactly and needs quotes
            // to name them.
            cash->text = "  500 ";
            // Nothing here calls a play method, yet the script finds Music playing: the source
            // starts by itself with the scene.
            auto *music = GameObject::Create("Music")->AddComponent<fw::AudioSource>();
            music->clip = fw::AudioClip::Create("theme", 1000, 1, 1000);
            music->loop = true;
            auto mixer = fw::AudioMixer::Get("Main");
            mixer->ExposeParameter("Music", 0.0f);
            pad = Element("Pad", canvas, {1600, 0}, {320, 320})->AddComponent<DragPad>();
            // Buttons a finger cannot reach: past the right edge, under a sheet drawn over it,
            // and outside any canvas.
            Element("Offscreen", canvas, {2000, 500}, {100, 100})->AddComponent<fw::Button>();
            Element("Covered", main, {100, 800}, {100, 100})->AddComponent<fw::Button>();
            // Spans x 50 to 350 and y 750 to 1050, which takes in the centre of Covered at (150,
            // 850). It comes after Main under the same canvas, so a press there meets it first.
            Element("Sheet", canvas, {50, 750}, {300, 300});
            GameObject::Create("Loose")->AddComponent<fw::Button>();
        });
        engine.RegisterScene("Other", 1, [] { GameObject::Create("OtherRoot"); });
        // Loads at once, so a test body can find the objects before any frame has run.
        engine.LoadSceneNow(0);
    }
    void TearDown() override {
        fw::PlayerPrefs::Close();
        fw::ResetProcessState();
        fw::Log::SetEcho(true);
    }

    // The runner's log mark starts at 0, so each Run can match lines from the start of the log,
    // even those an earlier Run has already matched.
    int Run(const std::string &script) {
        out.str("");
        err.str("");
        return ScriptRunner(engine, out, err, 0).Run(ParseScript(script));
    }
};

} // namespace

TEST_F(RunnerTest, PassingScriptDrivesTheGameAndSaysSo) {
    // In the Name line the spaces before the value are dropped while the two inside it stay, so
    // the stored text is "Old  McDonald". The comment and the blank line do not count towards the
    // 31 commands.
    const std::string script = R"(# a comment, then a blank line

expect-scene Menu
expect-active Canvas/Main/Play
expect-inactive Garage
expect-text Cash "  500 "
expect-playing Music
click Play
expect-log Play pressed
expect-active Garage
expect-not-interactable Buy
expect-interactable Canvas/Garage/Back
set-pref int TotalCash 2500
set-pref float MusicVolume 0.0001
set-pref string Name   Old  McDonald
expect-pref TotalCash 2500
expect-pref MusicVolume 0.0001
expect-pref Name Old  McDonald
expect-no-pref Bought
key down w
network carrier
memory 1024
wait 0.5
frames 3
expect-timescale 1
expect-listener-volume 1
expect-mixer Main Music 0
click Back
expect-scene Menu
expect-active Main
scene Other
expect-scene Other
expect-active OtherRoot
)";
    const int frame0 = static_cast<int>(fw::Time::frameCount);
    EXPECT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(out.str(), "script: 31 commands passed\n");
    // No key up follows, so the key is still held when the script ends.
    EXPECT_TRUE(fw::Input::GetKey("w"));
    EXPECT_EQ(fw::Application::internetReachability(),
              fw::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(fw::SystemInfo::systemMemorySize(), 1024);
    EXPECT_EQ(fw::PlayerPrefs::GetString("Name"), "Old  McDonald");
    // 2 clicks + 30 frames of waiting + 3 frames + 1 for the scene command, and 1 more for the
    // click on Back: it lands in its frame's input phase and asks for a load, which the next
    // frame carries out.
    EXPECT_EQ(fw::Time::frameCount - frame0, 37);
}

TEST_F(RunnerTest, MalformedLinesAreReportedWithNumbersAndNothingRuns) {
    const std::string script = "set-pref int Ran 1\n"
                               "# fine so far\n"
                               "jump 3\n"
                               "wait soon\n"
                               "touch press 1 2\n"
                               "expect-text Cash \"unclosed\n"
                               "frames\n"
                               "set-pref int Level abc\n"
                               "expect-log\n";
    EXPECT_EQ(Run(script), 2);
    const std::string e = err.str();
    for (const char *want :
         {"line 3: unknown command 'jump'", "line 4: SECONDS must be a number",
          "line 5: 'press' is not down, drag or up", "line 7: needs 1 argument (usage: frames N)",
          "line 8: 'abc' is not a whole number", "line 9: needs 1 argument",
          "line 6: a quote is not closed", "7 malformed line(s)"})
        EXPECT_NE(e.find(want), std::string::npos) << want << "\n" << e;
    // The first line is valid and must not be blamed.
    EXPECT_EQ(e.find("line 1:"), std::string::npos);
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("Ran")) << "nothing runs before every line is checked";
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunnerTest, FailedCheckShowsLineExpectedAndFound) {
    // One failing script and fragments of its report. The header carries the number and text of
    // the failing line; the fragments are searched for separately, so a case may name just the
    // part that matters to it.
    struct Case {
        std::string script;
        std::string line;     // the failure header
        std::string expected; // fragments of the two lines below it
        std::string found;
    };
    // An object may be named alone or by its path. Buy itself is switched on but its parent is
    // not, so the report names Garage as the cause. The rect case asks for a height of 99 where
    // 100 is found: a difference of 1, beyond the default tolerance of 0.5. The click cases
    // separate an inactive object, one without a Button, a locked one, and a good Button that a
    // press at its centre would not reach.
    const std::vector<Case> cases = {
        {"expect-text Cash 500", "line 1 failed: expect-text Cash 500", "expected: \"500\"",
         "found:    \"  500 \""},
        {"frames 1\nexpect-active Garage", "line 2 failed: expect-active Garage", "'Garage' active",
         "'Garage' is inactive"},
        {"expect-active Buy", "line 1 failed", "'Buy' active",
         "'Buy' is inactive under inactive 'Garage'"},
        {"expect-inactive Main", "line 1 failed", "'Main' inactive", "'Main' is active"},
        {"expect-active Nobody", "line 1 failed", "'Nobody' active", "no object named 'Nobody'"},
        {"click Play\nclick Buy", "line 2 failed: click Buy",
         "an active, interactable Button on 'Buy'",
         "the Button on 'Buy' (active) is not interactable"},
        {"click Buy", "line 1 failed", "interactable Button", "'Buy' is inactive"},
        {"click Cash", "line 1 failed", "interactable Button", "'Cash' (active) has no Button"},
        {"click Canvas/Garage/Nope", "line 1 failed", "Button on 'Canvas/Garage/Nope'",
         "no object named"},
        {"click Covered", "line 1 failed", "a press at the centre of 'Covered' reaching it",
         "'Covered' is covered by 'Sheet' at its centre (150, 850)"},
        {"click Offscreen", "line 1 failed", "a press at the centre of 'Offscreen' reaching it",
         "'Offscreen' is off-screen: its centre (2050, 550) lies outside the canvas of (1920, "
         "1080)"},
        {"click Loose", "line 1 failed", "reaching it", "'Loose' is not under a canvas"},
        {"expect-rect Play 800 500 300 99", "line 1 failed",
         "rect of 'Play' at 800 500 300 99 (within 0.5)", "rect at 800 500 300 100"},
        {"expect-rect Loose 0 0 1 1", "line 1 failed", "rect of 'Loose'",
         "'Loose' is not under a canvas"},
        {"expect-pref Missing 1", "line 1 failed", "\"Missing\" = 1", "no key \"Missing\""},
        {"set-pref int Cash 5\nexpect-pref Cash 6", "line 2 failed", "\"Cash\" = 6", "int 5"},
        {"set-pref string S a\nexpect-pref S b", "line 2 failed", "\"S\" = \"b\"", "string \"a\""},
        {"set-pref int K 1\nexpect-no-pref K", "line 2 failed", "no key \"K\"", "\"K\" = int 1"},
        {"expect-scene GamePlay", "line 1 failed", "scene \"GamePlay\"", "scene \"Menu\""},
        {"expect-timescale 0", "line 1 failed", "time scale 0", "time scale 1"},
        {"expect-log Nothing like it", "line 1 failed", "a log line containing \"Nothing like it\"",
         "no log lines since the last check"},
        {"click Play\nexpect-no-log Play", "line 2 failed", "no log line containing \"Play\"",
         "\"Play pressed\""},
        {"scene Nowhere", "line 1 failed", "scene \"Nowhere\" loaded", "no scene of that name"},
        {"expect-not-playing Music", "line 1 failed", "'Music' not playing", "playing"},
        {"expect-mixer Main Music -6.02", "line 1 failed", "-6.02 dB", "0 dB"},
        {"expect-mixer Main SFX 0", "line 1 failed", "SFX = 0 dB", "no exposed parameter 'SFX'"},
        {"expect-url privacy", "line 1 failed", "containing \"privacy\"", "none opened"},
        {"expect-slider Cash 1", "line 1 failed", "slider 'Cash' at 1", "has no Slider"},
    };
    for (const Case &c : cases) {
        // The test framework has already called SetUp once and calls TearDown once more after the
        // loop, so both must bear being called twice in a row.
        SetUp(); // a fresh scene and log for each
        EXPECT_EQ(Run(c.script), 1) << c.script;
        const std::string e = err.str();
        EXPECT_NE(e.find("script: " + c.line), std::string::npos) << c.script << "\n" << e;
        EXPECT_NE(e.find("  expected: "), std::string::npos) << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.script << "\n" << e;
        // The padding lines the found value up with the expected one above it.
        EXPECT_NE(e.find("  found:    "), std::string::npos) << e;
        EXPECT_NE(e.find(c.found), std::string::npos) << c.script << "\n" << e;
        EXPECT_EQ(out.str(), "") << "no closing line after a failure";
        TearDown();
    }
}

TEST_F(RunnerTest, ExpectRectReadsCanvasUnitsWithATolerance) {
    fw::Screen::width = 960; // half the reference: canvas units stay as laid out
    fw::Screen::height = 540;
    // The second line is off by 3 in x and 2 in y and passes with a tolerance of 3, so the limit
    // itself is allowed. The third asks for an exact match with 0.
    EXPECT_EQ(Run("expect-rect Play 800 500 300 100\nexpect-rect Canvas/Main/Play 803 498 300 100 "
                  "3\nexpect-rect Main 0 0 1920 1080 0"),
              0)
        << err.str();
    // The size is shared by the process, so it is put back by hand.
    fw::Screen::width = 1920;
    fw::Screen::height = 1080;
    // The first line has four arguments, the object and three numbers, one short of the least
    // allowed.
    EXPECT_EQ(Run("expect-rect Play 1 2 3\nexpect-rect Play 1 2 3 4 -1\nexpect-rect Play a 2 3 4"),
              2);
    for (const char *want : {"line 1: needs 5 or 6 arguments", "line 2: TOLERANCE must not be",
                             "line 3: 'a' is not a number"})
        EXPECT_NE(err.str().find(want), std::string::npos) << want << "\n" << err.str();
}

TEST_F(RunnerTest, ClickPressesThroughThePointerPath) {
    // The button's object hears the pointer go down and up at its centre, as under a finger.
    struct Presses : fw::Behaviour {
        std::vector<std::string> seen;
        void OnPointerDown(fw::PointerEventData &e) override {
            seen.push_back("down " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)));
        }
        void OnPointerUp(fw::PointerEventData &e) override {
            seen.push_back("up " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)));
        }
    };
    fw::Screen::width = 960;
    fw::Screen::height = 540;
    GameObject *play = GameObject::Find("Play");
    auto *presses = play->AddComponent<Presses>();
    EXPECT_EQ(Run("click Play\nexpect-active Garage"), 0) << err.str();
    // The centre (950, 550) in canvas units becomes (475, 275) pixels on a screen half the size.
    // The object is only hidden by the click, not destroyed, so the pointers stay usable here.
    EXPECT_EQ(presses->seen, (std::vector<std::string>{"down 475,275", "up 475,275"}));
    // The release must have reached the button too, or it would stay held down.
    EXPECT_FALSE(play->GetComponent<fw::Button>()->isPressed());
    fw::Screen::width = 1920;
    fw::Screen::height = 1080;
}

TEST_F(RunnerTest, CommandsAfterAFailureDoNotRun) {
    // The second line is well formed, so parsing lets it through; only the failure before it keeps
    // it from running.
    EXPECT_EQ(Run("expect-active Nobody\nset-pref int After 1"), 1);
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("After"));
}

TEST_F(RunnerTest, LogChecksReadOnlyLinesSinceTheLastMatch) {
    fw::Log::Info("before the script");
    fw::Log::Info("Interstitial loaded");
    fw::Log::Info("Interstitial shown");
    // In order: both lines found; then the first one is behind the mark.
    EXPECT_EQ(Run("expect-log before\nexpect-log loaded\nexpect-log shown\nexpect-no-log loaded"),
              0)
        << err.str();
    EXPECT_EQ(Run("expect-log shown\nexpect-log loaded"), 1);
    EXPECT_NE(err.str().find("line 2 failed"), std::string::npos) << err.str();
    // A runner starting later does not see what came before it.
    out.str("");
    err.str("");
    // Starting at the current count puts all earlier lines behind the mark.
    EXPECT_EQ(ScriptRunner(engine, out, err, fw::Log::Count())
                  .Run(ParseScript("expect-no-log Interstitial")),
              0);
}

TEST_F(RunnerTest, TouchUsesCanvasCoordinatesScaledToTheScreen) {
    fw::Screen::width = 960;
    fw::Screen::height = 540;
    EXPECT_EQ(Run("touch down 1700 100\ntouch drag 1800 150\ntouch drag 10 10\ntouch up 10 10"), 0)
        << err.str();
    // Canvas (1800, 150) arrives as (900, 75) pixels. The second drag is far outside the pad,
    // which begins at x 1600, yet still goes to it because the press landed there. Neither the
    // press nor the release counts as a drag.
    EXPECT_EQ(pad->drags, (std::vector<glm::vec2>{{900, 75}, {5, 5}}))
        << "the drag stays on the pad";
    fw::Screen::width = 1920;
    fw::Screen::height = 1080;
}

TEST_F(RunnerTest, TwoFingersAreTwoPointers) {
    // Finger 1 lands on the pad while finger 0 holds the Play button; each keeps its element.
    EXPECT_EQ(Run("touch down 900 550 0\ntouch down 1700 100 1\ntouch drag 1750 100 1\n"
                  "touch up 900 550 0\ntouch up 1750 100 1\nexpect-active Garage"),
              0)
        << err.str();
    // At full screen size canvas units equal pixels, so the position arrives unchanged, and only
    // finger 1 leaves a drag.
    EXPECT_EQ(pad->drags, (std::vector<glm::vec2>{{1750, 100}}));
}

TEST_F(RunnerTest, TouchOnAButtonClicksIt) {
    // A press and a release over the same button make a click, with no click command involved.
    EXPECT_EQ(Run("touch down 900 550\ntouch up 900 550\nexpect-active Garage"), 0) << err.str();
}

TEST_F(RunnerTest, FailingClickHandlerIsContainedAndTheScriptGoesOn) {
    auto *b = GameObject::Find("Play")->GetComponent<fw::Button>();
    // Added after the scene's own listener on the same button. The exception must end up as a log
    // line naming the object, while Garage is still opened and the script runs on to 0.
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(Run("click Play\nexpect-log Exception in Button.onClick on 'Play': "
                  "boom\nexpect-active Garage"),
              0)
        << err.str();
}

TEST(ScriptArguments, WordsQuotesAndTheRestOfTheLine) {
    struct Case {
        std::string rest;
        // The index of the argument from which the rest of the line is taken as one text, or -1
        // when each word stands alone.
        int textFrom;
        std::vector<std::string> args;
        std::string error;
    };
    // With index 1, " Cash  Total:  500  " gives "Cash" and "Total:  500": outer spaces go, inner
    // ones stay. Quotes keep outer spaces too, and an empty pair gives an empty argument, whereas
    // a line that ends early gives none. A quote inside a text that does not begin with one is an
    // ordinary character.
    const std::vector<Case> cases = {
        {"  a  b\tc ", -1, {"a", "b", "c"}, ""},
        {" \"two words\" x", -1, {"two words", "x"}, ""},
        {" \"say \\\"hi\\\" \\\\ ok\"", -1, {"say \"hi\" \\ ok"}, ""},
        {" \"open", -1, {}, "a quote is not closed"},
        {" \"a\"b", -1, {}, "a closing quote must end its word"},
        {" Cash  Total:  500  ", 1, {"Cash", "Total:  500"}, ""},
        {" Cash \"  500 \"", 1, {"Cash", "  500 "}, ""},
        {" Cash \"\"", 1, {"Cash", ""}, ""},
        {" Cash", 1, {"Cash"}, ""},
        {" Cash He said \"no\"", 1, {"Cash", "He said \"no\""}, ""},
        {" QV >> Admob:Initialized", 0, {"QV >> Admob:Initialized"}, ""},
        {" \"Tom\" Price 5", 2, {"Tom", "Price", "5"}, ""},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args;
        EXPECT_EQ(SplitArguments(c.rest, c.textFrom, args), c.error) << c.rest;
        // After an error the arguments are not compared, so a caller should not rely on them.
        if (c.error.empty()) {
            EXPECT_EQ(args, c.args) << c.rest;
        }
    }
}

TEST(ScriptInput, DashReadsStandardInputAndAMissingFileIsAnError) {
    std::istringstream fake("frames 2\n");
    // Standard input borrows the buffer of a local stream. It must get its own back before that
    // stream is destroyed, so this is done right after the read, ahead of the checks on the
    // result.
    auto *old = std::cin.rdbuf(fake.rdbuf());
    std::string source, error;
    EXPECT_TRUE(ReadScript("-", source, error));
    std::cin.rdbuf(old);
    EXPECT_EQ(source, "frames 2\n");
    EXPECT_FALSE(ReadScript("/nonexistent/furrow.script", source, error));
    EXPECT_EQ(error,
              "script '/nonexistent/furrow.script' cannot be read: No such file or directory");

    // The list holds only the flags, without a program name in front.
    auto o = ParseArgs({"--script", "-"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless) << "a script implies headless";
    EXPECT_EQ(o->script, "-");
    // The refusal is an empty result, with the reason left in the error string.
    EXPECT_FALSE(ParseArgs({"--script", "x", "--frames", "5"}, error));
    EXPECT_NE(error.find("cannot be used together"), std::string::npos);
}

TEST(ScriptRegistry, ModulesAddCommandsTheRunnerUses) {
    RegisterBaseScriptCommands();
    static int driven = 0; // the registry outlives this test
    // The check and the action both answer with an empty string for success. The action can read
    // its second argument without testing the count, because the check has already refused any
    // line without exactly two. The counter is static so that the stored action never refers to a
    // local variable that has gone.
    fw::ScriptCommands::Register(
        {"test-drive", "test-drive THROTTLE SECONDS",
         [](const std::vector<std::string> &a) { return a.size() == 2 ? "" : "needs 2 arguments"; },
         [](fw::ScriptContext &ctx, const std::vector<std::string> &a) {
             ++driven;
             ctx.AdvanceSeconds(std::stof(a[1]));
             return std::string();
         }});
    fw::Log::SetEcho(false);
    fw::Engine engine;
    std::ostringstream out, err;
    // The second line lacks an argument, so the valid first line must not run either and the
    // counter stays at 0.
    EXPECT_EQ(ScriptRunner(engine, out, err, 0).Run(ParseScript("test-drive 1 0.5\ntest-drive 1")),
              2);
    EXPECT_EQ(driven, 0);
    EXPECT_EQ(ScriptRunner(engine, out, err, 0).Run(ParseScript("test-drive 1 0.5")), 0);
    EXPECT_EQ(driven, 1);
    // Half a second at 60 frames a second makes 30 frames. The count is compared as it stands, so
    // it must be 0 when the script starts.
    EXPECT_EQ(fw::Time::frameCount, 30);
    fw::Log::SetEcho(true);
}

// A game that quits stops the script: no more frames, and the commands left are not passed.
TEST_F(RunnerTest, AQuitEndsTheScriptAndTheCommandsLeftFail) {
    // Adds a button to the scene already loaded. Its centre (50, 950) lies on the left edge of
    // Sheet, but Quit is created later under the same canvas and so is met first.
    engine.Build([] {
        GameObject *canvas = GameObject::Find("Canvas");
        auto *quit = Element("Quit", canvas, {0, 900}, {100, 100})->AddComponent<fw::Button>();
        quit->onClick.AddListener([] { fw::Application::Quit(); });
    });
    const auto frame = fw::Time::frameCount;
    EXPECT_EQ(Run("click Quit\nwait 10\nexpect-scene Menu\n"), 1);
    // The click itself has passed, so the wait and the scene check are the two left over, although
    // the scene is still Menu and the check would have held.
    EXPECT_EQ(err.str(), "script: the game quit before line 2; 2 command(s) not run\n");
    // Ten seconds would be 600 frames, so fewer than 10 leaves room for the click alone.
    EXPECT_LT(fw::Time::frameCount - frame, 10) << "the wait ran no frames";
    // The quit outlasts the runner that saw it: a new Run on the same engine fails before its
    // first command.
    EXPECT_EQ(Run("frames 5\n"), 1) << "still quit";
    EXPECT_LT(fw::Time::frameCount - frame, 10);
}
