#pragma once
// One pointer event (a touch or the mouse) as UI components receive it. Positions are screen
// pixels with the origin at the bottom left and y up.
#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace fw {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};      // where the pointer is now
    glm::vec2 delta{0.0f};         // movement since this pointer's previous event (0 on down)
    glm::vec2 pressPosition{0.0f}; // where it went down
    // The element that took the pointer down; drags and the release go to it.
    Ref<GameObject> pointerPress;
    // The topmost element under the pointer at this event (may differ from pointerPress).
    Ref<GameObject> pointerCurrent;
    // Set by a handler that wants later handlers on the same object to leave the event alone.
    bool used = false;
};

// Receives a click: a pointer down and up on the same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData &e) = 0;
};

} // namespace fw
