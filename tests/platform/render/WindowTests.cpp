// The window itself, in a virtual X display: what it draws for the canvas and the ads, and how
// the player's mouse and keys reach the game.
#include <SDL.h>

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ads/AdScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/AdPass.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Gl.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {

namespace fs = std::filesystem;

// Runs a real 640x360 window and checks it from outside: pixels are read back after Draw, and
// listeners count the clicks. Presses go into SDL's own event queue, so they take the same path as
// a player's. A step draws first and reads events afterwards, and the UI hands them on in the next
// step, which is why canvas tests step twice for each press. The window belongs to the engine as
// one of its systems, and the fixture keeps only a pointer to it.
struct Window : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("furrow-window-" + std::to_string(::getpid()));
    void SetUp() override {
        fw::Log::SetEcho(false);
        fs::create_directories(dir);
        fw::WindowOptions o;
        o.dataDir = dir;
        o.width = 640;
        o.height = 360;
        o.sound = false;
        window = &engine.GetOrAddSystem<fw::GameWindow>(o);
    }
    void TearDown() override {
        fs::remove_all(dir);
        fw::Log::SetEcho(true);
    }
    // A canvas with one button in the middle, 200x100 canvas units.
    fw::Button *Button(const std::string &name, fw::Color colour, int *clicks) {
        fw::Button *b = nullptr;
        engine.Build([&] {
            auto *root = fw::GameObject::Create("Canvas");
            root->AddComponent<fw::Canvas>();
            auto *o = fw::GameObject::Create(name, root);
            auto &rt = *o->AddComponent<fw::RectTransform>();
            rt.sizeDelta = {400, 200};
            o->AddComponent<fw::Image>()->color = colour;
            b = o->AddComponent<fw::Button>();
            b->colors.normal = colour;
            // The listener holds the bare pointer, so the caller's counter has to live for as long
            // as clicks can arrive.
            b->onClick.AddListener([clicks] { ++*clicks; });
        });
        return b;
    }
    glm::ivec3 Pixel(int x, int y) { // screen pixels, bottom-left origin
        unsigned char px[3] = {};
        // The back buffer is where the frame was drawn, and its content can be relied on only
        // until the buffers are swapped, so read right after Draw.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }
    // Measures y from the top while Pixel measures it from the bottom. At 180, half the height,
    // the two agree, but elsewhere one has to be turned into the other with 360 - y.
    void Push(Uint32 type, int x, int y) { // window coordinates, y down
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // Press and release are queued together and so can be read in the same step. SDL copies an
    // event when it is pushed, which is why one variable serves for both.
    void Key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    fw::Engine engine;
    fw::GameWindow *window = nullptr;
};

TEST_F(Window, DrawsAButtonInItsColourAndClicksItThroughTheMouse) {
    int clicks = 0;
    Button("OkBtn", {1, 0, 0, 1}, &clicks);
    window->Draw();
    EXPECT_EQ(Pixel(320, 180), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(5, 5), glm::ivec3(0, 0, 0)) << "no camera: the 3D view is black";
    Push(SDL_MOUSEBUTTONDOWN, 320, 180);
    Push(SDL_MOUSEBUTTONUP, 320, 180);
    engine.Step(); // draws, then reads the events
    engine.Step(); // the UI delivers them
    EXPECT_EQ(clicks, 1);
    Push(SDL_MOUSEBUTTONDOWN, 5, 5);
    Push(SDL_MOUSEBUTTONUP, 5, 5);
    engine.Step();
    engine.Step();
    EXPECT_EQ(clicks, 1) << "a press beside it misses";
}

TEST_F(Window, AHeldButtonAndANonInteractableOneLookDifferent) {
    int clicks = 0;
    fw::Button *b = Button("OkBtn", {1, 1, 1, 1}, &clicks);
    // No release follows yet, so the button is still held when the frame is drawn.
    Push(SDL_MOUSEBUTTONDOWN, 320, 180);
    engine.Step();
    engine.Step();
    window->Draw();
    const glm::ivec3 pressed = Pixel(320, 180);
    EXPECT_LT(pressed.r, 230) << "pressed darkens";
    // Let go before the button is disabled, so the last reading shows the disabled look alone and
    // not a mix with the pressed one.
    Push(SDL_MOUSEBUTTONUP, 320, 180);
    engine.Step();
    engine.Step();
    b->interactable = false;
    window->Draw();
    const glm::ivec3 disabled = Pixel(320, 180);
    EXPECT_NE(disabled, glm::ivec3(255, 255, 255));
    EXPECT_NE(disabled, pressed);
}

TEST_F(Window, EscapePressesThePauseButtonWhenShown) {
    int clicks = 0;
    Button("PauseBtn", {1, 1, 1, 1}, &clicks);
    Key(SDLK_ESCAPE);
    engine.Step();
    engine.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Window, EscapeElsePressesTheBackControl) {
    int clicks = 0;
    // There is no PauseBtn in this canvas, so Escape has to move on to the back control.
    Button("GarageBack", {1, 1, 1, 1}, &clicks);
    Key(SDLK_ESCAPE);
    engine.Step();
    engine.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Window, AnInterstitialCardClosesOnlyAfterItsLengthAndTakesEveryPress) {
    int uiClicks = 0, closes = 0, adClicks = 0;
    Button("OkBtn", {1, 0, 0, 1}, &uiClicks);
    fw::ShownAd ad;
    ad.format = fw::AdFormat::Interstitial;
    ad.network = fw::AdNetwork::Second;
    ad.length = 1.0f;
    ad.close = [&] {
        ++closes;
        // Closing is the callback's work: the ad leaves the screen only because this removes it,
        // and the null Top checked below depends on that.
        fw::AdScreen::Remove(fw::AdScreen::Top()->id);
    };
    ad.click = [&] { ++adClicks; };
    fw::AdScreen::Show(ad);
    window->Draw();
    EXPECT_NE(Pixel(320, 180), glm::ivec3(255, 0, 0)) << "the card covers the canvas";
    // Uses the window's own size, so the positions it gives fit what was drawn.
    const auto early = fw::render::LayoutFullScreen(*fw::AdScreen::Top(), {640, 360});
    EXPECT_FALSE(early.closable);
    // The control's place is already laid out before it works, so both taps go to the same spot
    // and only the time differs.
    const glm::vec2 x = early.close.center();
    auto tap = [&](glm::vec2 p) {
        // The layout's y runs upwards and the window's downwards, so 340 in the layout becomes 20
        // here.
        Push(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(360 - p.y));
        Push(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(360 - p.y));
        engine.Step();
        engine.Step();
    };
    tap(x);
    EXPECT_EQ(closes, 0) << "no close control yet";
    // Brings the ad to its full length of one second, which is enough for the close control to
    // work.
    engine.Simulate(1.0f);
    tap(x);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(fw::AdScreen::Top(), nullptr);
    EXPECT_EQ(uiClicks, 0) << "the canvas under the card saw nothing";
    (void)adClicks;
}

TEST_F(Window, ClickingTheCardIsTheAdsClick) {
    int adClicks = 0;
    fw::ShownAd ad;
    ad.format = fw::AdFormat::Interstitial;
    ad.click = [&] { ++adClicks; };
    ad.close = [] { fw::AdScreen::Remove(fw::AdScreen::Top()->id); };
    fw::AdScreen::Show(ad);
    // A spot on the card near the middle of the window, away from the close control.
    Push(SDL_MOUSEBUTTONDOWN, 320, 200);
    Push(SDL_MOUSEBUTTONUP, 320, 200);
    // One step is enough, as the card takes the press while events are being read and does not
    // wait for the UI.
    engine.Step();
    EXPECT_EQ(adClicks, 1);
    // Nothing else has removed the ad, and its click callback refers to a local of this test, so
    // it must not stay on the screen after the test ends.
    fw::AdScreen::Close();
}

} // namespace
