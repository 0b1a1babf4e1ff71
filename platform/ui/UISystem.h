#pragma once
// Pointer input for the UI. Events (from the window, or from scripts and tests) are queued and
// delivered in the engine's input phase, one by one in the order they came, so several drags in
// one frame arrive as separate events.
//
// Where an event goes: the topmost graphic under the pointer that takes pointer events (see
// Graphic) picks the element; canvases stack by sortingOrder, and inside a canvas later siblings
// and children draw over earlier ones. From that graphic the event rises to the first object up
// the parents that carries a component other than the UI's own layout and visuals (so a label on
// a button hands the press to the button). Every active, enabled component of that object
// receives OnPointerDown; drags and the release go to the same object, wherever the pointer
// moves; a release over the object that took the press is also a click (PointerClickHandler).
#include <cstddef>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "PointerEventData.h"
#include "platform/engine/Engine.h"

namespace fw {

class UISystem : public EngineSystem {
public:
    // The running engine's UI system, created on first use.
    static UISystem &Get();

    // Screen pixels, bottom-left origin.
    void PointerDown(glm::vec2 screen, int pointerId = 0);
    void PointerDrag(glm::vec2 screen, int pointerId = 0);
    void PointerUp(glm::vec2 screen, int pointerId = 0);
    std::size_t pendingEvents() const { return queue_.size(); }
    bool IsPointerDown(int pointerId = 0) const { return pointers_.count(pointerId) != 0; }
    // Whether a pointer that went down on this object is still held (a pressed button's look).
    bool IsHeld(const GameObject &o) const {
        for (auto &[id, p] : pointers_)
            if (p.press.get() == &o)
                return true;
        return false;
    }

    // The object of the topmost graphic under the point, and the object its events go to.
    static GameObject *RaycastTop(glm::vec2 screen);
    static GameObject *EventTarget(glm::vec2 screen);

    void PreUpdate() override;

private:
    enum class Kind { Down, Drag, Up };
    struct Event {
        Kind kind;
        glm::vec2 position;
        int pointerId;
    };
    struct Pointer {
        Ref<GameObject> press;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
    };

    void Dispatch(const Event &e);
    void Release(int pointerId, glm::vec2 position, bool click);

    std::vector<Event> queue_;
    std::map<int, Pointer> pointers_;
};

} // namespace fw
