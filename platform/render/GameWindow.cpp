/*
 * Opens an SDL window with OpenGL and runs the game's frames through it. RunWindowLoop passes
 * NextFrameTime to the engine's Step; Render then draws, captures the screenshot when due, swaps
 * and handles the queued events, so input acts on a later frame. The private Impl carries what
 * those steps share, such as the SDL and GL handles, the passes, the key bindings and which
 * presses began on an ad. Screenshot mode changes several steps: fixed frame times, no remembered
 * state, no sound and a single drawn frame.
 */
#include "GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "AdPass.h"
#include "AudioOutput.h"
#include "CanvasPass.h"
#include "Controls.h"
#include "Gl.h"
#include "ScenePass.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/CarController.h"

namespace fw {

namespace {

constexpr const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kKeyboardPointer = 99; // Escape's presses, apart from the mouse and fingers

std::string Lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct WindowState {
    int width = 1280, height = 720;
    bool fullscreen = false;
};

// A missing file gives the defaults without a warning. A size outside 320x240 to 16384x16384 is
// passed over as a pair, so 200x900 leaves 1280x720, but the fullscreen flag is still read. A
// missing width or height throws from at() and ends in the catch.
WindowState LoadState(const std::filesystem::path &file) {
    WindowState s;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return s;
    try {
        const auto j = ReadJsonFile(file, file.filename().string());
        const int w = j.at("width").get<int>(), h = j.at("height").get<int>();
        if (w >= 320 && h >= 240 && w <= 16384 && h <= 16384) {
            s.width = w;
            s.height = h;
        }
        s.fullscreen = j.value("fullscreen", false);
    } catch (const std::exception &e) { // JsonFileError, or a key of the wrong type
        Log::Warning(file.filename().string() + " is not readable (" + e.what() +
                     "); the window opens at 1280x720");
    }
    return s;
}

// A press where the player would put a finger: at the element's centre, through the UI.
void PressAt(const GameObject &o) {
    // Taken once, so press and release land on the same point even if the press makes the element
    // move.
    const glm::vec2 c = RectTransform::ScreenRectOf(o).center();
    UISystem::Get().PointerDown(c, kKeyboardPointer);
    UISystem::Get().PointerUp(c, kKeyboardPointer);
}

// True when the UI would deliver a press at the button's centre to this very object; if something
// else is the target there, PressAt would hit that instead.
bool Reachable(const GameObject &o) {
    auto *b = o.GetComponent<Button>();
    return b && b->IsInteractable() &&
           UISystem::EventTarget(RectTransform::ScreenRectOf(o).center()) == &o;
}

// Matches anywhere in the name and minds the case: "CloseBtn" counts, "closeBtn" does not.
bool IsBackOrExit(const std::string &name) {
    return name.find("Back") != std::string::npos || name.find("Exit") != std::string::npos ||
           name.find("Close") != std::string::npos;
}

} // namespace

struct GameWindow::Impl {
    SDL_Window *window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui = false;
    ImFont *font = nullptr;
    std::unique_ptr<render::ScenePass> scene;
    render::CanvasPass canvas;
    render::AdPass ads;
    std::unique_ptr<render::AudioOutput> audio;
    render::Controls controls = render::Controls::Defaults();
    // Width and height are the windowed size; PumpEvents leaves them alone in fullscreen, so that
    // size is what gets saved.
    WindowState state;
    bool rememberState = true;
    Uint64 lastCounter = 0;
    std::int64_t frames = 0;
    bool mouseDown = false, mouseOnAd = false;
    bool focused = true;
    // SDL's finger ids mapped to small pointer ids from 1 up; 0 is the mouse.
    std::map<SDL_FingerID, int> fingers;
    // Keyed by the pointer id, not SDL's finger id. It remembers where the press began, which
    // decides who gets the drag and the release.
    std::map<int, bool> fingerOnAd;
    std::optional<std::array<float, 4>> saveNotice; // where the last frame showed it

    glm::vec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window coordinates (y down) to screen pixels (y up).
    glm::vec2 ToScreen(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const glm::vec2 d = Drawable();
        const float sx = d.x / static_cast<float>(std::max(ww, 1));
        const float sy = d.y / static_cast<float>(std::max(wh, 1));
        // The two sizes differ on high-DPI displays. With a 1280x720 window on a 2560x1440
        // drawable both factors are 2, so the window point (100, 50) becomes (200, 1340).
        return {x * sx, d.y - y * sy};
    }
};

// A constructor that throws never reaches its destructor, so each failure below undoes by hand
// what was set up before it. A new step that can fail needs the same.
GameWindow::GameWindow(WindowOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    Impl &m = *impl_;
    // Without these two hints SDL also reports a touch as mouse events, and the mouse as touches,
    // so one press could reach the UI twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // With an X display named, use it, so a failure to reach it is reported as such rather than
    // falling through to a driver that shows nothing.
    const char *display = SDL_getenv("DISPLAY");
    if (!SDL_getenv("SDL_VIDEODRIVER") && display && *display)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A display just left by another window may refuse a moment: ask again for up to a second.
    int tries = 0;
    // tries counts failures and reaches 20 only when all 20 attempts failed. There are 19 waits of
    // 50 ms between them, 950 ms in total; a success on the last attempt leaves tries at 19.
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && ++tries < 20)
        SDL_Delay(50);
    if (tries == 20)
        throw WindowError(std::string("no display to open the window on (") + SDL_GetError() +
                          "); run with --headless to play without a window");
    // With no display SDL falls back to drivers that show nothing; only an explicit choice may
    // use them.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display to open the window on (set DISPLAY, or WAYLAND_DISPLAY); "
                          "run with --headless to play without a window");
    }
    const bool shot = !options_.screenshot.empty();
    // Later sources win: the saved state, then plain defaults for a screenshot, then an explicit
    // size. The explicit size needs both numbers above zero, and it turns remembering off so that
    // a one-time size does not replace the saved one.
    m.state = LoadState(options_.dataDir / "window.json");
    if (shot)
        m.state = WindowState{};
    if (options_.width > 0 && options_.height > 0) {
        m.state.width = options_.width;
        m.state.height = options_.height;
        m.state.fullscreen = false;
        m.rememberState = false;
    }
    m.rememberState = m.rememberState && !shot;

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.state.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow("furrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m.state.width, m.state.height, flags);
    if (!m.window) {
        // Copied before the cleanup, since later SDL calls can overwrite the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("the window does not open (" + why +
                          "); run with --headless to play without a window");
    }
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(m.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("OpenGL 3.3 is not available (" + why +
                          "); run with --headless to play without a window");
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    // Normal play waits for the display's refresh at each swap, which paces the loop; a screenshot
    // run has no reason to wait.
    SDL_GL_SetSwapInterval(shot ? 0 : 1);
    {
        GLint depthBits = 0;
        // For the window's own framebuffer the depth buffer is named GL_DEPTH; GL_DEPTH_ATTACHMENT
        // is for framebuffer objects.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        int asked = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &asked);
        Log::Info("OpenGL " + std::string(reinterpret_cast<const char *>(glGetString(GL_VERSION))) +
                  ", " + reinterpret_cast<const char *>(glGetString(GL_RENDERER)) + ", depth " +
                  std::to_string(depthBits) + "/" + std::to_string(asked));
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    m.imgui = true;
    ImGuiIO &io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini: nothing of ImGui's own windows is kept
    io.LogFilename = nullptr;
    if (std::filesystem::exists(kFont)) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        // 48 is the pixel size the glyphs are rasterised at. Drawing code passes its own size, and
        // ImGui scales the glyphs to it.
        m.font = io.Fonts->AddFontFromFileTTF(kFont, 48.0f, &cfg);
    }
    if (!m.font) {
        Log::Warning(std::string("The font ") + kFont +
                     " is missing (install fonts-dejavu-core); texts use ImGui's own font");
        m.font = io.Fonts->AddFontDefault();
    }
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.context);
    ImGui_ImplOpenGL3_Init("#version 330");
    // The pass is built with the context already current. If it throws, ImGui's backends go first,
    // then its context, then the GL context and the window.
    try {
        m.scene = std::make_unique<render::ScenePass>();
    } catch (const std::exception &e) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(m.context);
        SDL_DestroyWindow(m.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(std::string("the 3D view cannot be drawn: ") + e.what());
    }

    if (options_.sound && !shot)
        m.audio = std::make_unique<render::AudioOutput>();
    // A screenshot run keeps the default bindings, so its result does not hang on the player's
    // controls.json, and it does not create that file either.
    if (!shot) {
        std::vector<std::string> problems;
        // Load hands over lower-case names; SDL_GetKeyFromName ignores case, so "left shift" is
        // found as "Left Shift".
        m.controls = render::Controls::Load(
            options_.dataDir / "controls.json", problems,
            [](const std::string &k) { return SDL_GetKeyFromName(k.c_str()) != SDLK_UNKNOWN; });
        for (const std::string &p : problems)
            Log::Warning(p);
    }
    const glm::vec2 d = m.Drawable();
    Screen::width = static_cast<int>(d.x);
    Screen::height = static_cast<int>(d.y);
    // Starts the clock here, so the first frame does not count the time spent opening the window
    // and loading.
    m.lastCounter = SDL_GetPerformanceCounter();
}

// The order matters: the scene is released while the GL context still exists, ImGui's backends
// shut down before ImGui's context, and the GL context goes before its window.
GameWindow::~GameWindow() {
    Impl &m = *impl_;
    SaveWindowState();
    m.controls.ReleaseAll();
    m.audio.reset();
    m.scene.reset();
    if (m.imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (m.context)
        SDL_GL_DeleteContext(m.context);
    if (m.window)
        SDL_DestroyWindow(m.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::SaveWindowState() {
    Impl &m = *impl_;
    // Screenshot runs and explicit sizes leave window.json as it was.
    if (!m.rememberState || !m.window)
        return;
    nlohmann::json j{
        {"width", m.state.width}, {"height", m.state.height}, {"fullscreen", m.state.fullscreen}};
    std::ofstream out(options_.dataDir / "window.json");
    out << j.dump(2) << "\n";
    if (!out)
        Log::Warning("window.json cannot be written in " + options_.dataDir.string());
}

float GameWindow::NextFrameTime() {
    if (!options_.screenshot.empty())
        return Engine::kHeadlessFrame;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - impl_->lastCounter) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    // The counter moves on by the real time although the result is clamped, so time beyond the
    // limit is dropped, not caught up later. After a stall of 2 s the game advances 0.1 s; a frame
    // of 0.2 ms counts as 1 ms.
    impl_->lastCounter = now;
    return static_cast<float>(std::clamp(dt, 0.001, 0.1));
}

namespace {

// Saves the disk refused stay queued and are retried; until then the player must see it, since
// quitting now would lose them.
// Returns where it was drawn, for the screenshot notes.
std::optional<std::array<float, 4>> DrawSaveNotice(ImDrawList &list, ImFont &font,
                                                   glm::vec2 screen) {
    const std::size_t waiting = PlayerPrefs::Store().Unsaved();
    if (waiting == 0)
        return std::nullopt;
    const std::string text = "Progress not saved: " + std::to_string(waiting) +
                             " change(s) could not be written to the data folder";
    // The text is 3% of the screen's height but at least 14 pixels: 720 gives 21.6, while 400
    // would give 12 and is raised to 14.
    const float px = std::max(14.0f, screen.y * 0.03f);
    const ImVec2 size = font.CalcTextSizeA(px, FLT_MAX, 0.0f, text.c_str());
    const float pad = px * 0.5f;
    // Taking pad off the left edge centres the text itself. On a 1280x720 screen a text 400 wide
    // has pad 10.8, so the box runs from 429.2 to 850.8, with 429.2 left on either side.
    const ImVec2 a((screen.x - size.x) * 0.5f - pad, pad);
    const ImVec2 b(a.x + size.x + 2 * pad, a.y + size.y + 2 * pad);
    list.AddRectFilled(a, b, IM_COL32(170, 20, 20, 235), pad);
    list.AddText(&font, px, ImVec2(a.x + pad, a.y + pad), IM_COL32(255, 255, 255, 255),
                 text.c_str());
    return std::array<float, 4>{a.x, a.y, b.x, b.y};
}

} // namespace

void GameWindow::Draw() {
    Impl &m = *impl_;
    // Read anew each frame, so a resize reaches Screen, the scene and the UI together.
    const glm::vec2 d = m.Drawable();
    Screen::width = static_cast<int>(d.x);
    Screen::height = static_cast<int>(d.y);
    const render::SceneStats scene = m.scene->Draw(Screen::width, Screen::height);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO &io = ImGui::GetIO();
    // The SDL backend has just filled these in from the window's size. They are replaced by
    // drawable pixels at scale 1, because the canvas, the ads and the notice are laid out in
    // pixels. This must come after the backend's NewFrame and before ImGui::NewFrame.
    io.DisplaySize = ImVec2(d.x, d.y);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    // All three draw into this one list, and later entries cover earlier ones: the ads lie over
    // the canvas, and the save notice over both.
    ImDrawList &list = *ImGui::GetBackgroundDrawList();
    const render::CanvasStats ui = m.canvas.Draw(list, *m.font, d.y);
    m.ads.Draw(list, *m.font, d);
    m.saveNotice = DrawSaveNotice(list, *m.font, d);
    ImGui::Render();
    ImDrawData *data = ImGui::GetDrawData();
    // Counts ImGui's draw commands, which stand for the UI's share of the draw calls.
    int uiDraws = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        uiDraws += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);

    stats_.sceneDraws = scene.drawCalls;
    stats_.instances = scene.instances;
    stats_.uiGraphics = ui.graphics;
    stats_.drawCalls = scene.drawCalls + uiDraws;
}

void GameWindow::Render() {
    Impl &m = *impl_;
    ++m.frames;
    const bool shot = !options_.screenshot.empty();
    // With `at` 2 and frames of 1/60 s this turns true at frame 120; the small tolerance keeps
    // rounding from pushing it to 121. done_ stops a second capture.
    const bool due = shot && !done_ &&
                     static_cast<double>(m.frames) * Engine::kHeadlessFrame >= options_.at - 1e-6;
    // A screenshot run draws only the frame it keeps: the game before it runs at headless speed.
    if (!shot || due) {
        Draw();
        if (due) {
            // Reads the back buffer, so it has to run after Draw and before the swap, which leaves
            // that buffer's contents undefined.
            screenshotError_ = WritePng(options_.screenshot);
            if (screenshotError_.empty())
                screenshotError_ = WriteScreenshotNotes(options_.screenshot);
            // Set even when writing failed, so the run ends either way and screenshotError_ tells
            // which it was.
            done_ = true;
        }
        SDL_GL_SwapWindow(m.window);
    }
    if (m.audio)
        m.audio->PublishFrame();
    // Runs on undrawn screenshot frames as well, so the window can still be closed during them.
    PumpEvents();
}

std::string GameWindow::WritePng(const std::filesystem::path &file) {
    const glm::vec2 d = impl_->Drawable();
    const int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 3));
    glReadBuffer(GL_BACK);
    // By default OpenGL pads each row to a multiple of 4 bytes. A width of 1001 takes 3003 bytes a
    // row and would be padded to 3004, which no longer fits the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up, PNG's top down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.string().c_str(), w, h, 3, pixels.data(), w * 3))
        return "cannot write the screenshot " + file.string();
    return {};
}

std::string GameWindow::WriteScreenshotNotes(const std::filesystem::path &png) {
    using nlohmann::json;
    const glm::vec2 d = impl_->Drawable();
    auto box = [&](const Rect &r) {
        // Flips y to count down from the top, as in the PNG. On a drawable 720 high, a rectangle
        // from y 20 to 120 comes out with top 600 and bottom 700.
        return json::array({r.min.x, d.y - r.max.y, r.max.x, d.y - r.min.y});
    };
    auto rgba = [](Color c) { return json::array({c.r, c.g, c.b, c.a}); };
    json elements = json::array();
    for (const auto &o : Engine::Get().objects()) {
        if (!o->activeInHierarchy() || !RectTransform::CanvasOf(*o))
            continue;
        auto *img = o->GetComponent<Image>();
        auto *text = o->GetComponent<Text>();
        auto *button = o->GetComponent<Button>();
        if (!img && !text && !button)
            continue;
        json e{{"name", o->name}, {"rect", box(RectTransform::ScreenRectOf(*o))}};
        if (img && img->isActiveAndEnabled())
            e["image"] = rgba(img->DrawColor());
        if (text && text->isActiveAndEnabled()) {
            e["text"] = text->text;
            e["textColor"] = rgba(text->color);
        }
        // The value tells whether a press at its centre would reach the button; the key's presence
        // alone says that the element is one.
        if (button)
            e["button"] = Reachable(*o);
        elements.push_back(std::move(e));
    }
    json notes{{"width", d.x}, {"height", d.y}, {"elements", std::move(elements)}};
    // Where the driven vehicle is on the screen, and its body's colour.
    Camera *cam = Camera::Current();
    if (cam) {
        const glm::vec3 p = cam->transform().position(), f = cam->transform().forward();
        notes["camera"] = {{"name", cam->gameObject().name},
                           {"position", {p.x, p.y, p.z}},
                           {"forward", {f.x, f.y, f.z}}};
    }
    for (CarController *car : Engine::Get().FindObjectsOfType<CarController>()) {
        if (!cam || !car->isActiveAndEnabled())
            continue;
        const glm::vec4 clip = cam->ProjectionMatrix(d.x / std::max(d.y, 1.0f)) *
                               cam->ViewMatrix() * glm::vec4(car->transform().position(), 1.0f);
        // At or behind the camera's plane there is no place on the screen, and dividing by a
        // negative w would give a mirrored one.
        if (clip.w <= 0.0f)
            continue;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels, with y turned to count down. On 1280x720, (0.5, 0.5) becomes x 960
        // and y 180.
        json v{{"name", car->gameObject().name},
               {"x", (ndc.x * 0.5f + 0.5f) * d.x},
               {"y", (0.5f - ndc.y * 0.5f) * d.y}};
        for (const GameObject *part : car->gameObject().children()) {
            auto *r = part->GetComponent<Renderer>();
            if (!r || !part->activeInHierarchy() || r->materialCount() == 0)
                continue;
            const Color c = r->material().color;
            // Takes the first direct child that is opaque and clearly coloured. (0.8, 0.1, 0.1)
            // has a spread of 0.7 and passes; a grey such as (0.5, 0.5, 0.5) has 0 and is passed
            // over. With no match the vehicle has no "color" entry.
            if (c.a >= 1.0f &&
                glm::max(c.r, glm::max(c.g, c.b)) - glm::min(c.r, glm::min(c.g, c.b)) > 0.3f) {
                v["color"] = rgba(c);
                break;
            }
        }
        notes["vehicle"] = std::move(v);
        // Stops at the first active car in front of the camera, so at most one is noted.
        break;
    }
    if (const ShownAd *ad = AdScreen::Top()) {
        const auto l = render::LayoutFullScreen(*ad, d);
        notes["ad"] = {{"format", AdFormatName(ad->format)},
                       {"network", AdNetworkName(ad->network)},
                       {"card", box(l.card)},
                       {"close", box(l.close)},
                       {"closable", l.closable}};
    }
    // Set by the last Draw, so the notes must follow it. It is already in y-down pixels and does
    // not go through box().
    if (impl_->saveNotice)
        notes["save_notice"] = *impl_->saveNotice;
    std::filesystem::path file = png;
    // The notes take the picture's name: "shot.png" gets "shot.json".
    file.replace_extension(".json");
    std::ofstream out(file);
    out << notes.dump(1) << "\n";
    return out ? "" : "cannot write " + file.string();
}

void GameWindow::PumpEvents() {
    Impl &m = *impl_;
    const glm::vec2 screen = m.Drawable();
    // The press settles the owner. onAd is stored with the pointer and handed back at its release,
    // so a press begun on an ad does not end in the UI, even if the ad has gone by then.
    auto pointerDown = [&](glm::vec2 p, int id, bool &onAd) {
        onAd = m.ads.PointerDown(p, screen);
        if (!onAd)
            UISystem::Get().PointerDown(p, id);
    };
    auto pointerUp = [&](glm::vec2 p, int id, bool onAd) {
        if (onAd)
            m.ads.PointerUp(p, screen);
        else
            UISystem::Get().PointerUp(p, id);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // The engine's quit path: the run ends after this frame and the saves are closed.
            Application::Quit();
            done_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Without the fullscreen check, the size of the whole display would replace the
            // windowed size to return to.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m.state.fullscreen) {
                int w = 0, h = 0;
                SDL_GetWindowSize(m.window, &w, &h);
                m.state.width = w;
                m.state.height = h;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                const bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                // Screenshots stay a function of their script; only real changes count.
                if (!options_.screenshot.empty() || focus == m.focused)
                    break;
                // Recorded so that a repeated event for the same state is dropped by the check
                // above and the game hears of each change once.
                m.focused = focus;
                // Lets go of the driving keys, so the vehicle does not keep going on a key
                // released while another window has the focus.
                if (!focus)
                    m.controls.ReleaseAll();
                // focus is captured by value because the posted call may run after this loop has
                // moved on.
                Engine::PostToMainThread([focus] { Engine::Get().SendApplicationFocus(focus); });
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeats; letting them through would toggle F11 and press Escape
            // again and again.
            if (e.key.repeat)
                break;
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F11) {
                if (down) {
                    // Flipped before the switch, so size events it causes are judged by the new
                    // mode when they are read from the queue.
                    m.state.fullscreen = !m.state.fullscreen;
                    SDL_SetWindowFullscreen(m.window,
                                            m.state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    SaveWindowState();
                }
                break;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                if (down)
                    PressEscape();
                break;
            }
            // Bindings are stored in lower case and KeyEvent compares exactly, so SDL's "Left
            // Shift" has to become "left shift" first.
            m.controls.KeyEvent(Lower(SDL_GetKeyName(e.key.keysym.sym)), down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                m.mouseDown = true;
                pointerDown(
                    m.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0,
                    m.mouseOnAd);
            }
            break;
        case SDL_MOUSEMOTION:
            // A drag needs a press that began on the UI; moves with no button down, or after a
            // press on an ad, are ignored.
            if (m.mouseDown && !m.mouseOnAd && e.motion.which != SDL_TOUCH_MOUSEID)
                UISystem::Get().PointerDrag(
                    m.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            // The mouseDown check drops a release whose press was never seen here.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                m.mouseDown) {
                m.mouseDown = false;
                pointerUp(
                    m.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0,
                    m.mouseOnAd);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fingers as fractions of the window with y down. On 1280x720, (0.25, 0.25)
            // becomes (320, 540).
            const glm::vec2 p{e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
            if (e.type == SDL_FINGERDOWN) {
                // Takes the smallest id not in use. With fingers 1 and 2 down and 1 lifted, the
                // next finger gets 1 again.
                int id = 1;
                while (std::any_of(m.fingers.begin(), m.fingers.end(),
                                   [id](auto &f) { return f.second == id; }))
                    ++id;
                m.fingers[e.tfinger.fingerId] = id;
                pointerDown(p, id, m.fingerOnAd[id]);
                break;
            }
            auto it = m.fingers.find(e.tfinger.fingerId);
            // A finger whose press was not seen has no pointer id, so its moves and its release
            // are dropped.
            if (it == m.fingers.end())
                break;
            const int id = it->second;
            if (e.type == SDL_FINGERMOTION) {
                if (!m.fingerOnAd[id])
                    UISystem::Get().PointerDrag(p, id);
            } else {
                // The entries are erased after the release has used them, which frees the id for
                // the next finger.
                pointerUp(p, id, m.fingerOnAd[id]);
                m.fingers.erase(it);
                m.fingerOnAd.erase(id);
            }
            break;
        }
        default:
            break;
        }
    }
}

void GameWindow::PressEscape() {
    // An ad on screen: Escape is its close control, once it shows.
    if (const ShownAd *ad = AdScreen::Top()) {
        if (render::LayoutFullScreen(*ad, impl_->Drawable()).closable)
            if (auto e = AdScreen::Close(); !e.empty())
                Log::Warning("Ad: " + e);
        // Returns even while the ad cannot be closed yet, so Escape does not reach a button
        // beneath it.
        return;
    }
    const GameObject *back = nullptr;
    for (const auto &o : Engine::Get().objects()) {
        if (!o->activeInHierarchy() || !Reachable(*o))
            continue;
        // A reachable pause button wins at once, even over a back button found earlier in the
        // list.
        if (o->name == "PauseBtn") {
            PressAt(*o);
            return;
        }
        // The last one laid out is the panel in front.
        if (IsBackOrExit(o->name))
            back = o.get();
    }
    // Pressed after the loop, because a button's handler may create or destroy objects while
    // objects() is being walked; the pause press above returns at once for the same reason.
    if (back)
        PressAt(*back);
}

// The window must be among the engine's systems: Render, reached through Step, is where closing
// the window or finishing the screenshot sets done(). Both conditions are checked between frames,
// so a frame under way is completed.
void RunWindowLoop(Engine &engine, GameWindow &window) {
    while (!Application::QuitRequested() && !window.done())
        engine.Step(window.NextFrameTime());
}

} // namespace fw
