#pragma once
// 2D layout of a UI element inside its parent's rectangle, in canvas units. Anchors are
// fractions of the parent rectangle; the pivot is a fraction of the element's own rectangle.
// An element without a RectTransform fills its parent's rectangle; the canvas's object fills
// the canvas.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace fw {

class Canvas;
class GameObject;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};    // pivot offset from the anchors' reference point
    glm::vec2 sizeDelta{100.0f, 100.0f}; // size beyond the anchors' spread

    // Own rectangle relative to the pivot, canvas units.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Rectangle in canvas space, and on the screen in pixels.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The pivot on the screen, in pixels.
    glm::vec2 position() const;

    // Fill the parent's rectangle.
    void Stretch();

    // The rectangle an object covers: its RectTransform's, else its parent's (the canvas for the
    // canvas's own object, the screen outside any canvas).
    static Rect CanvasRectOf(const GameObject &o);
    static Rect ScreenRectOf(const GameObject &o);
    // The object's RectTransform, added when missing.
    static RectTransform &Of(GameObject &o);
    // The root canvas above (or on) the object, or nullptr.
    static Canvas *CanvasOf(const GameObject &o);
};

} // namespace fw
