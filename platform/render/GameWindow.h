#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. As an engine system it draws each
// frame (the 3D pass, then the canvas and the ads through Dear ImGui), publishes the sound
// snapshot, and then reads the window's events for the next frame: pointers into the UI (or the
// ad on screen), driving keys through controls.json, F11, Escape, focus and closing.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"

namespace fw {

// The window cannot open (no display, no OpenGL 3.3).
class WindowError : public std::runtime_error {
public:
    explicit WindowError(const std::string &what) : std::runtime_error(what) {}
};

struct WindowOptions {
    std::filesystem::path dataDir; // window.json and controls.json live here
    // Screenshot mode: fixed 1/60 s frames, and after `at` seconds of them the window is
    // written to this PNG and the run ends.
    std::filesystem::path screenshot;
    float at = 0.0f;
    int width = 0, height = 0; // 0: the remembered size, else 1280x720
    bool sound = true;
};

struct FrameStats {
    int drawCalls = 0;  // 3D and UI together
    int sceneDraws = 0; // 3D alone
    int instances = 0;
    int uiGraphics = 0;
};

class GameWindow : public EngineSystem {
public:
    explicit GameWindow(WindowOptions options); // throws WindowError
    ~GameWindow() override;

    // The window was closed, or the screenshot was written (or failed: see screenshotError).
    bool done() const { return done_; }
    const std::string &screenshotError() const { return screenshotError_; }
    // The coming frame's time: the real time since the last frame, clamped so that a stall
    // does not make one huge physics step; 1/60 s in screenshot mode.
    float NextFrameTime();
    const FrameStats &lastFrame() const { return stats_; }

    // Draws the frame (without the events or the screenshot); the benchmark times this.
    void Draw();
    void Render() override;

    // Writes the back buffer as a PNG; returns an error or empty.
    std::string WritePng(const std::filesystem::path &file);
    // Beside a screenshot, FILE.json: what the player sees where (the laid-out elements' pixel
    // rectangles, colours and texts, the driven vehicle's place and colour, the ad on screen),
    // for the screenshot checks.
    std::string WriteScreenshotNotes(const std::filesystem::path &png);

private:
    struct Impl;
    void PumpEvents();
    void PressEscape();
    void SaveWindowState();

    WindowOptions options_;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    bool done_ = false;
    std::string screenshotError_;
};

// Plays the game in the window until it is closed or the game quits. The engine has its first
// scene loaded.
void RunWindowLoop(Engine &engine, GameWindow &window);

} // namespace fw
