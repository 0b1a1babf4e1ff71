#pragma once
// The simulated ads as the player sees them, drawn over everything from the ad screen's state:
// the top full-screen ad as a card naming its network and format, with a close control once the
// ad has run its length (a countdown on rewarded video, whose reward comes at its end); banners
// as strips at their places and the MREC as a box. The player's presses go through the same
// AdScreen actions as the script's `ad close` and `ad click`.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/ads/AdScreen.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace fw::render {

// Screen rectangles in pixels, bottom-left origin (as the UI's).
struct FullScreenAdLayout {
    Rect card;
    Rect close;
    bool closable = false;
};
FullScreenAdLayout LayoutFullScreen(const ShownAd &ad, glm::vec2 screen);
Rect LayoutView(const AdView &view, glm::vec2 screen);

class AdPass {
public:
    void Draw(ImDrawList &list, ImFont &font, glm::vec2 screen);
    // A pointer press and release; true when an ad took it (the UI must not see it).
    bool PointerDown(glm::vec2 at, glm::vec2 screen);
    bool PointerUp(glm::vec2 at, glm::vec2 screen);
    // The ad covers the screen: every pointer event is its.
    static bool Covering() { return AdScreen::Top() != nullptr; }

private:
    std::uint64_t rewarded_ = 0; // the rewarded ad whose reward was granted
    bool pressOnAd_ = false;
};

} // namespace fw::render
