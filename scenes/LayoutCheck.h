#pragma once
// The layout check: builds every scene of the game from its content and layout and looks at
// every panel, shown or not, on a 16:9, a 4:3 and a 21:9 screen. Every control (button, slider,
// driving button, joystick) must lie inside the screen and take the pointer over its rectangle,
// no two controls of one panel may overlap, and every label must fit its rectangle at its font
// size with each text it can show (its own, its entry's samples, the content's texts for it).
// Every element the scenes show must have a layout entry, and every entry an element.
#include <string>
#include <vector>

#include "Content.h"
#include "TextMetrics.h"

namespace scenes {

struct ScreenShape {
    std::string name; // "16:9"
    int width, height;
};

// 1920x1080, 1440x1080 and 2520x1080.
const std::vector<ScreenShape> &CheckedScreens();

struct LayoutReport {
    std::vector<std::string> problems; // one line each, naming the screen, scene, panel, element
    std::vector<std::string> panels;   // "MainMenu/ExitPanel: 2 controls, 1 text", one a panel
    bool ok() const { return problems.empty(); }
};

// Runs in an engine of its own; the caller's preference store must be open (in memory will do).
LayoutReport CheckLayout(const Content &content, const TextMetrics &font);

} // namespace scenes
