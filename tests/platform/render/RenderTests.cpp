// The window's parts that need no display: key bindings, textures made from names, the sound
// mixing, the ad card's layout, and the dressing of scenes with renderers.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ads/AdScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/AdPass.h"
#include "platform/render/AudioOutput.h"
#include "platform/render/Controls.h"
#include "platform/render/Textures.h"
#include "platform/vehicle/CarController.h"
#include "scenes/Content.h"
#include "scenes/Models.h"

namespace {

namespace fs = std::filesystem;
using fw::render::Controls;

// Feeds small inputs to code that works on plain data and compares what comes back: JSON text
// becomes key bindings or dressed objects, names become pixels, clips become mixed samples and
// argument lists become options. Input, the log's echo and the ad screen are reached through
// static calls and outlive a single test, so fixtures or tests put them back at the end. This
// first fixture keeps its file in a folder named after the process id, and its teardown also
// clears any key a test left held.
struct ControlsFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("furrow-controls-" + std::to_string(::getpid()));
    fs::path file = dir / "controls.json";
    std::vector<std::string> problems;
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        fs::remove_all(dir);
        fw::Input::Clear();
    }
    // Goes through a real file, so the reading is tested along with the parsing. The key check
    // accepts every name but "nokey", which gives the tests an unknown key without needing a real
    // key table. Problems land in the fixture's vector, so a test that loads several texts clears
    // it in between.
    Controls Load(const std::string &text) {
        std::ofstream(file) << text;
        return Controls::Load(file, problems, [](const std::string &k) { return k != "nokey"; });
    }
};

TEST_F(ControlsFile, AMissingFileIsWrittenWithTheDefaults) {
    const Controls c = Controls::Load(file, problems, [](const std::string &) { return true; });
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(c.bindings(), Controls::Defaults().bindings());
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The file just written is loaded again, which shows that the defaults survive the trip
    // through JSON and raise no problem of their own.
    EXPECT_EQ(Load(written).bindings(), Controls::Defaults().bindings());
    EXPECT_TRUE(problems.empty());
}

TEST_F(ControlsFile, ARemappedKeyDrivesTheActionsEngineKey) {
    // The file says "I" and the event below says "i", so the case of a key name must not matter.
    // Brake is given as a bare string instead of a list, and both forms are accepted.
    Controls c = Load(R"({"forward": ["I", "up"], "brake": "b"})");
    EXPECT_TRUE(problems.empty());
    c.KeyEvent("i", true);
    // The game asks for "up", the engine key that stands for forward, and not for the key that was
    // physically pressed.
    EXPECT_TRUE(fw::Input::GetKey("up"));
    c.KeyEvent("up", true);
    // Two keys hold forward at this point. Letting go of one must leave the engine key down, and
    // only the release of the last one lifts it.
    c.KeyEvent("i", false);
    EXPECT_TRUE(fw::Input::GetKey("up")) << "another key still holds forward";
    c.KeyEvent("up", false);
    EXPECT_FALSE(fw::Input::GetKey("up"));
    // The list in the file replaces the default keys of its action and does not add to them.
    c.KeyEvent("w", true); // no longer bound
    EXPECT_FALSE(fw::Input::GetKey("up"));
    c.KeyEvent("b", true);
    EXPECT_TRUE(fw::Input::GetKey("space"));
    // "b" gets no key-up event here, so ReleaseAll itself has to lift what is still held.
    c.ReleaseAll();
    EXPECT_FALSE(fw::Input::GetKey("space"));
}

TEST_F(ControlsFile, ABadEntryNamesItsKeyAndKeepsItsDefaults) {
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {R"({"forward": ["nokey"]})", "forward 'nokey' is not a key name"},
        {R"({"forward": 3})", "forward must be a key name or a list"},
        {R"({"forward": []})", "forward needs at least one key"},
        {R"({"forward": ["w", 1]})", "forward must be a key name or a list"},
        {R"({"jump": ["j"]})", "jump is not an action"},
        {R"({"forward": [)", "not valid JSON"},
        {R"([1, 2])", "must be an object"},
    };
    for (const auto &k : cases) {
        // Without this the messages of earlier rows would stay in the vector and the count of one
        // below would fail.
        problems.clear();
        const Controls c = Load(k.text);
        // One mistake gives exactly one message. It is an ASSERT because the next lines read
        // problems[0], which must exist.
        ASSERT_EQ(problems.size(), 1u) << k.text;
        EXPECT_NE(problems[0].find(k.message), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("controls.json"), std::string::npos);
        // Holds for each row, including those where the whole text is unusable or the bad entry is
        // for something other than forward.
        EXPECT_EQ(c.bindings().at("forward"), Controls::Defaults().bindings().at("forward"));
    }
    problems.clear();
    // A bad entry costs only its own action: "forward" is reported while "left" in the same file
    // still takes effect.
    const Controls mixed = Load(R"({"forward": ["nokey"], "left": ["j"]})");
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(mixed.bindings().at("left"), std::vector<std::string>{"j"}) << "good keys apply";
}

TEST(Textures, NamesGiveTheirPatternAndColourTheSameEveryTime) {
    bool known = false;
    const auto red = fw::render::MakeTexture("farmer_shirt_red", &known);
    EXPECT_TRUE(known);
    EXPECT_EQ(red.rgba, fw::render::MakeTexture("farmer_shirt_red").rgba);
    // Compares the first pixel's red with its green and asks for a gap of more than 80 out of 255,
    // so the shade may change a little without breaking the test.
    EXPECT_GT(red.rgba[0], red.rgba[1] + 80) << "red cloth is red";
    for (const char *name : {"stripes", "checks", "grass", "soil", "wheat"}) {
        const auto t = fw::render::MakeTexture(name, &known);
        EXPECT_TRUE(known) << name;
        // Packs red, green and blue into one number per pixel, so the set's size is the count of
        // distinct colours. Pixels are four bytes apart and the fourth is left out, so a change in
        // alpha alone does not count as a pattern.
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < t.rgba.size(); i += 4)
            colours.insert(t.rgba[i] << 16 | t.rgba[i + 1] << 8 | t.rgba[i + 2]);
        EXPECT_GE(colours.size(), 2u) << name << " has a pattern";
    }
    const auto plain = fw::render::MakeTexture("", &known);
    EXPECT_TRUE(known);
    EXPECT_EQ(plain.rgba[0], 255);
    fw::render::MakeTexture("zzz", &known);
    EXPECT_FALSE(known);
}

TEST(SoundMixer, MixesPlayingSourcesWithTheirGainAndLoops) {
    // At 4 frames a second the four-sample mono clip lasts exactly one second, which keeps each
    // position below easy to work out by hand.
    fw::render::SoundMixer mixer(4);
    auto clip = std::make_shared<fw::AudioClip>("c", 1, 4, std::vector<float>{0.5f, 0.25f, 0, 0});
    mixer.Publish({{1, clip, 0.0, true, 0.5f}});
    std::vector<float> out(12);
    mixer.Mix(out.data(), 6);
    // Six stereo frames make twelve floats. Each mono sample is halved by the gain and written to
    // both sides, so 0.5 becomes 0.25 twice and 0.25 becomes 0.125 twice. Two silent frames
    // follow, and frames five and six are the clip starting over.
    const std::vector<float> want{0.25f, 0.25f, 0.125f, 0.125f, 0,      0,
                                  0,     0,     0.25f,  0.25f,  0.125f, 0.125f};
    EXPECT_EQ(out, want);
    // The game's clock moving on with the mixing is no jump; playing again from the start is.
    mixer.Publish({{1, clip, 0.5, true, 0.5f}});
    // Six frames into a looping clip of four leaves the playhead at sample 2, which is also where
    // 0.5 seconds falls at this rate. That sample is 0, whereas a restart would give 0.25.
    mixer.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "the mixing's own playhead, two samples on";
    mixer.Publish({{1, clip, 0.0, false, 1.0f}});
    mixer.Mix(out.data(), 6);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Index 8 is the left side of the fifth frame, the first one past the clip's four samples.
    EXPECT_FLOAT_EQ(out[8], 0.0f) << "no loop: silence after the clip";
    // A source missing from the newest list stops sounding, so an empty list means silence.
    mixer.Publish({});
    mixer.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(SoundMixer, TheAudioThreadNeverWaitsForPublishing) {
    fw::render::SoundMixer mixer(44100);
    auto clip = fw::AudioClip::Tone("t", 440, 0.1f);
    // Atomic because this thread writes it while the audio thread reads it on each round.
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> out(512);
        while (!stop)
            mixer.Mix(out.data(), 256);
    });
    // There are no expectations here. Publishing and mixing run against each other 2000 times
    // over, and the test passes when both sides get to the end; a deadlock would show as a hang.
    for (int i = 0; i < 2000; ++i)
        mixer.Publish({{1, clip, i * 0.001, true, 1.0f}});
    // Has to come before the join, since the audio thread's loop ends only on this flag.
    stop = true;
    audio.join();
}

TEST(AdCard, TheCloseControlComesAfterTheAdsLength) {
    fw::Engine engine;
    fw::ShownAd ad;
    ad.format = fw::AdFormat::Rewarded;
    // Does nothing, so the ad stays up until the test removes it by its id.
    ad.close = [] {};
    const std::uint64_t id = fw::AdScreen::Show(ad);
    const fw::ShownAd &shown = *fw::AdScreen::Top();
    // No length was set on the ad, so 15 seconds is what a rewarded ad gets by default.
    EXPECT_FLOAT_EQ(fw::AdScreen::Length(shown), 15.0f);
    EXPECT_FALSE(fw::render::LayoutFullScreen(shown, {1280, 720}).closable);
    // Stops just short of the length; the next 0.2 seconds bring the total to 15.1 and carry it
    // past.
    engine.Simulate(14.9f);
    EXPECT_FALSE(fw::render::LayoutFullScreen(shown, {1280, 720}).closable);
    engine.Simulate(0.2f);
    const auto l = fw::render::LayoutFullScreen(shown, {1280, 720});
    EXPECT_TRUE(l.closable);
    EXPECT_TRUE(l.card.Contains(l.close.center()));
    // The ad screen is not tied to this test's engine object, so the ad is taken off by hand
    // before the next test. The reference "shown" must not be used after this.
    fw::AdScreen::Remove(id);
}

// Silences the log's echo for the length of a test and turns it on again afterwards. The engine is
// a member, so each test builds its objects in a new one, and it is destroyed only after TearDown
// has run.
struct Dressing : ::testing::Test {
    void SetUp() override { fw::Log::SetEcho(false); }
    void TearDown() override { fw::Log::SetEcho(true); }
    fw::Engine engine;
};

TEST_F(Dressing, NamedObjectsGetTheirPartsAfterTheirOwnChildren) {
    // The # in a scene key stands for a run of digits: "Car#" takes Car1 but not Cart, and
    // "Level#Field" takes Level12Field. An entry can name a model, with a tint if wanted, or list
    // its parts directly.
    const scenes::Models m = scenes::Models::Parse(R"({
      "models": {"car": [
        {"name": "Body", "shape": "box", "size": [2, 1, 4], "color": "#ff0000", "tint": true},
        {"name": "Wheel", "shape": "cylinder", "pos": [-1, 0, 1], "size": [0.8, 0.3, 0.8], "wheel": 0}]},
      "scenes": {"S": {"Car#": {"model": "car", "tint": "#0000ff"}, "Level#Field": [
        {"name": "Soil", "shape": "plane", "texture": "soil"}]}}})",
                                                   "models.json");
    fw::GameObject *car = nullptr, *other = nullptr, *field = nullptr, *volume = nullptr;
    engine.Build([&] {
        car = fw::GameObject::Create("Car1");
        // Switched off, yet the wheel part must still find it, as the check on wheel->car shows.
        car->AddComponent<fw::CarController>()->SetEnabled(false);
        fw::GameObject::Create("Own", car);
        other = fw::GameObject::Create("Cart");
        field = fw::GameObject::Create("Level12Field");
        volume = fw::GameObject::Create("Volume");
        volume->AddComponent<fw::BoxCollider>()->SetTrigger(true);
        // Comes last in the build, because Dress works on objects that already exist under their
        // names.
        m.Dress("S");
    });
    // One child of its own plus the model's Body and Wheel. The count is asserted first because
    // the following lines index the children.
    ASSERT_EQ(car->childCount(), 3u);
    EXPECT_EQ(car->child(0).name, "Own") << "the scene's own children keep their places";
    auto *body = car->child(1).GetComponent<fw::Renderer>();
    ASSERT_NE(body, nullptr);
    // Body is marked "tint", so the scene entry's blue replaces the red written in the model.
    EXPECT_EQ(body->material().color, fw::Color(0, 0, 1, 1)) << "tinted";
    EXPECT_EQ(car->child(1).transform().localScale(), glm::vec3(2, 1, 4));
    auto *wheel = car->child(2).GetComponent<scenes::WheelVisual>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->car.get(), car->GetComponent<fw::CarController>());
    // A wheel part is two levels deep: WheelVisual sits on the part's object and the renderer on
    // that object's child.
    EXPECT_NE(car->child(2).child(0).GetComponent<fw::Renderer>(), nullptr);
    EXPECT_EQ(other->childCount(), 0u);
    ASSERT_EQ(field->childCount(), 1u);
    EXPECT_EQ(field->child(0).GetComponent<fw::Renderer>()->material().mainTexture, "soil");
    EXPECT_EQ(volume->GetComponentInChildren<fw::Renderer>(true), nullptr)
        << "trigger volumes stay invisible";
}

TEST_F(Dressing, ASelfPartColoursOnlyARendererItAdds) {
    const scenes::Models m = scenes::Models::Parse(R"({"scenes": {"S": {
      "Reel": [{"self": true, "shape": "box", "pos": [0, 1, 3], "size": [4, 0.5, 0.5], "color": "#ff0000"}],
      "Skinned": [{"self": true, "shape": "box", "color": "#ff0000"}]}}})",
                                                   "models.json");
    fw::GameObject *reel = nullptr, *skinned = nullptr;
    engine.Build([&] {
        reel = fw::GameObject::Create("Reel");
        skinned = fw::GameObject::Create("Skinned");
        fw::Material own;
        own.color = fw::Color(0, 1, 0, 1);
        // This renderer is there before Dress runs, so the red in the file must not replace its
        // green.
        skinned->AddComponent<fw::Renderer>()->SetMaterial(own);
        m.Dress("S");
    });
    auto *r = reel->GetComponent<fw::Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material().color, fw::Color(1, 0, 0, 1));
    // A self part puts its size on the object's own scale, where an ordinary part would get a
    // child object to carry it.
    EXPECT_EQ(reel->transform().localScale(), glm::vec3(4, 0.5f, 0.5f));
    EXPECT_EQ(reel->childCount(), 0u) << "the object itself is the shape, so it turns in place";
    EXPECT_EQ(skinned->GetComponent<fw::Renderer>()->material().color, fw::Color(0, 1, 0, 1))
        << "a built renderer keeps the materials its scene gave it";
}

TEST_F(Dressing, ABadModelsFileNamesTheKey) {
    const struct {
        const char *text;
        const char *key;
    } cases[] = {
        {R"({"models": {"m": [{"name": "a", "shape": "cone"}]}})", "models.m[0].shape"},
        {R"({"models": {"m": [{"name": "a", "pos": [1, 2]}]}})", "models.m[0].pos"},
        {R"({"models": {"m": [{"name": "a", "color": "red"}]}})", "models.m[0].color"},
        {R"({"models": {"m": [{"name": "a", "wheel": 4}]}})", "models.m[0].wheel"},
        {R"({"models": {"m": [{"shape": "box"}]}})", "models.m[0] needs"},
        {R"({"scenes": {"S": {"X": "nothing"}}})", "scenes.S.X"},
        {R"({"cameras": {"S": {"C": {"fov": 500}}}})", "cameras.S.C.fov"},
        {R"({"models": )", "not valid JSON"},
    };
    // The message has to carry the path of the faulty entry, such as models.m[0].shape, as well as
    // the file's name, so that someone editing the file can find the place. Only ContentError is
    // caught, so an error of another type fails the test too.
    for (const auto &k : cases) {
        try {
            scenes::Models::Parse(k.text, "models.json");
            // Reached only when Parse accepted a text it should refuse.
            ADD_FAILURE() << "accepted " << k.text;
        } catch (const scenes::ContentError &e) {
            EXPECT_NE(std::string(e.what()).find(k.key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("models.json"), std::string::npos);
        }
    }
}

TEST_F(Dressing, SilentClipsOfANamedSoundBecomeAudible) {
    const scenes::Models m =
        scenes::Models::Parse(R"({"sounds": {"menu_music": "music"}})", "models.json");
    fw::AudioSource *music = nullptr, *other = nullptr;
    engine.Build([&] {
        music = fw::GameObject::Create("Music")->AddComponent<fw::AudioSource>();
        music->clip = fw::AudioClip::Create("menu_music", 100, 1, 44100);
        other = fw::GameObject::Create("Other")->AddComponent<fw::AudioSource>();
        other->clip = fw::AudioClip::Create("else", 100, 1, 44100);
        // The file has no entry for this scene, which shows that named sounds apply whatever scene
        // is being dressed.
        m.Dress("AnyScene");
    });
    float peak = 0;
    // Takes the largest absolute sample, since a wave swings below zero as well as above it.
    for (float v : music->clip->data())
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    // The clip keeps its name when it is given sound, so code that goes by the name still works.
    EXPECT_EQ(music->clip->name(), "menu_music");
    EXPECT_EQ(other->clip->samples(), 100u) << "an unnamed clip is left alone";
    try {
        scenes::Models::Parse(R"({"sounds": {"x": "banjo"}})", "models.json");
        ADD_FAILURE();
    } catch (const scenes::ContentError &e) {
        EXPECT_NE(std::string(e.what()).find("sounds.x"), std::string::npos);
    }
}

TEST_F(Dressing, TheShippedModelsLoad) {
    // Catches an entry in the real models file that the loader would refuse when the game starts.
    EXPECT_NO_THROW(scenes::Models::Load(scenes::Models::DefaultFile()));
}

} // namespace

#include "app/App.h"

namespace {

TEST(ScreenshotFlags, ParseOrNameTheProblem) {
    std::string error;
    auto o = furrow::ParseArgs(
        {"--screenshot", "a.png", "--at", "2.5", "--size", "800x600", "--script", "s"}, error);
    // Stops the test here on failure, because the lines below read through the result and would
    // have nothing to read.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_FLOAT_EQ(o->at, 2.5f);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_FALSE(o->headless) << "a screenshot needs the window, script or not";
    // Each row breaks one rule: a flag without its partner, a time that is negative or not a
    // number, a size that is too small or malformed, a clash with --headless, or a flag with no
    // value after it.
    const struct {
        std::vector<std::string> args;
        const char *message;
    } bad[] = {
        {{"--screenshot", "a.png"}, "go together"},
        {{"--at", "1"}, "go together"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at needs seconds"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at needs seconds"},
        {{"--screenshot", "a.png", "--at", "1", "--size", "10x10"}, "--size needs"},
        {{"--screenshot", "a.png", "--at", "1", "--size", "800"}, "--size needs"},
        {{"--screenshot", "a.png", "--at", "1", "--size", "800x600x2"}, "--size needs"},
        {{"--screenshot", "a.png", "--at", "1", "--headless"}, "cannot be used with --headless"},
        {{"--screenshot"}, "needs a value"},
    };
    for (const auto &b : bad) {
        // Emptied for each row, so a message left from the row before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(furrow::ParseArgs(b.args, error)) << b.args.at(0);
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

} // namespace
