#pragma once
// The root of a UI tree. Canvas space is laid out for a reference screen of 1920x1080 and scaled
// to the real screen (fw::Screen) by one factor that weighs width and height alike, so the
// layout keeps its proportions on other screen shapes. Canvas space and screen space share the
// bottom-left origin with y up. Canvases draw in sortingOrder, the later of equals on top.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace fw {

class Canvas : public Behaviour {
public:
    static constexpr glm::vec2 kReferenceSize{1920.0f, 1080.0f};
    // 0 matches the screen's width, 1 its height; in between blends the two.
    static inline float matchWidthOrHeight = 0.5f;

    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    static float ScaleFactor();
    // The canvas's extent in canvas units (the screen divided by the scale factor).
    static glm::vec2 Size();
    static glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) { return canvasPoint * ScaleFactor(); }
    static glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) { return screenPoint / ScaleFactor(); }
};

} // namespace fw
