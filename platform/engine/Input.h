#pragma once
// Keyboard state for the frame, fed by the window or by scripts. Key names are lower-case words:
// "w", "a", "s", "d", "up", "down", "left", "right", "space", "escape", ...
#include <string>
#include <string_view>

namespace fw {

class Input {
public:
    static bool GetKey(std::string_view key);
    static void SetKey(std::string_view key, bool down);
    static void Clear();
    // -1..1 from a pair of keys (e.g. "left"/"right" or "a"/"d").
    static float Axis(std::string_view negative, std::string_view positive);
};

} // namespace fw
