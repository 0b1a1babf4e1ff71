#pragma once
// The canvas pass: every laid-out UI element of the active canvases, in the order the UI stacks
// them (canvases by sorting order, then the hierarchy: parents under children, earlier siblings
// under later ones), drawn into a Dear ImGui draw list. Canvas space has y up; the draw list
// has y down.
#include <string>

#include <imgui.h>

struct ImDrawList;
struct ImFont;

namespace fw {
class GameObject;
}

namespace fw::render {

struct CanvasStats {
    int graphics = 0;
};

class CanvasPass {
public:
    // `font` is the atlas font; sizes scale from it.
    CanvasStats Draw(ImDrawList &list, ImFont &font, float screenHeight);

private:
    void DrawTree(const GameObject &o);
    void DrawObject(const GameObject &o);

    ImDrawList *list_ = nullptr;
    ImFont *font_ = nullptr;
    float height_ = 0;
    CanvasStats stats_;
};

// Draws `text` inside a screen rectangle (y down) at `pixelSize`, word-wrapped to its width,
// aligned as the anchor says (0..8 as TextAnchor). Shared by the canvas and the ad cards.
void DrawTextBox(ImDrawList &list, ImFont &font, float pixelSize, unsigned colour, float minX,
                 float minY, float maxX, float maxY, int anchor, const char *text,
                 bool wrap = true);
// Draws one of the UI's sprite shapes (fw::kSpriteNames) over a screen rectangle (y down).
void DrawSprite(ImDrawList &list, const std::string &sprite, ImVec2 a, ImVec2 b, unsigned colour);

} // namespace fw::render
