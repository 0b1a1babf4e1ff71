#pragma once
// Visible UI elements. A graphic that is active, enabled and a raycast target takes pointer
// events over its rectangle and hides what lies under it.
//
// How a canvas is drawn: canvases in sortingOrder, and inside one the objects in hierarchy order
// (a parent before its children, earlier siblings first), each active object's enabled graphics
// in component order. An Image fills its rectangle in DrawColor(), shaped by its sprite; on a
// Slider the part left of normalizedValue() is drawn over it in the slider's fillColor. A Text
// draws its text `fontSize` canvas units high, placed by `alignment`, broken between words at
// the rectangle's width when `wrap`. Nothing is drawn in a colour whose alpha is 0.
#include <array>
#include <string>
#include <string_view>

#include "RectTransform.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace fw {

class Graphic : public Behaviour {
public:
    Color color = Colors::White;
    bool raycastTarget = true;

    // The rectangle it covers on the screen (see RectTransform::ScreenRectOf).
    Rect ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }
    bool TakesPointerAt(glm::vec2 screen) const {
        return raycastTarget && isActiveAndEnabled() && ScreenRect().Contains(screen);
    }
};

// The shapes a sprite name stands for; the window draws them in code, so no image file is needed.
// An empty name is the plain rectangle.
inline constexpr std::array<std::string_view, 8> kSpriteNames{
    "", "rounded", "circle", "arrow-left", "arrow-right", "pause", "lock", "bar"};
bool IsSpriteName(std::string_view name);

class Image : public Graphic {
public:
    std::string texture;     // texture name or path; empty draws the colour alone
    std::string sprite;      // one of kSpriteNames, drawn in `color` over the rectangle
    float fillAmount = 1.0f; // share drawn, 0..1, filled left to right

    // The colour to draw now: on a button or slider, the look of its state (see
    // Selectable::StateColor), else `color`.
    Color DrawColor() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Labels let the pointer through unless asked otherwise: a label laid over a panel or a button
// should not swallow the touches meant for what lies under it.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14; // line height in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break between words to stay inside the rectangle's width

    Text() {
        color = Color{0.2f, 0.2f, 0.2f, 1.0f};
        raycastTarget = false;
    }
};

} // namespace fw
