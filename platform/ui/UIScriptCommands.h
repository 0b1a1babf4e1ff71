#pragma once
// Script commands of the UI: click (a press and release at the element's centre through
// UISystem, failing when something covers it, it lies off the screen or on no canvas), touch,
// and the checks on labels, buttons, sliders and rectangles. Also the
// object look-up and number parsing that other script commands share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class GameObject;

void RegisterUIScriptCommands();

namespace script {

// Every object of this name, or at this path "A/B/C" from a root, active or not, oldest first.
std::vector<GameObject *> FindObjects(std::string_view nameOrPath);
// The first active one of FindObjects, else the first inactive one, else nullptr.
GameObject *FindPreferActive(std::string_view nameOrPath);

// Whole-text numbers; nothing for anything else (trailing junk, inf, nan, out of range).
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
// Shortest text that reads back as the same float.
std::string FormatFloat(float v);
// A value in quotes for messages, with the invisible made visible.
std::string Quote(std::string_view text);

} // namespace script
} // namespace fw
