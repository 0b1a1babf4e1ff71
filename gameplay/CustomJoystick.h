#pragma once
// The on-screen joystick of the walk-in level: a deflection inside the unit circle from the
// pointer's place over the base, with the knob following it.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

class CustomJoystick : public fw::Behaviour {
public:
    fw::Ref<fw::RectTransform> background; // centre and, at half its size, full deflection
    fw::Ref<fw::RectTransform> handle;     // the knob, placed at the deflection
    glm::vec2 inputVector{0.0f};           // each axis in -1..1, length at most 1

    float Horizontal() const { return inputVector.x; }
    float Vertical() const { return inputVector.y; }

    // A press counts as a drag to where it went down.
    void OnPointerDown(fw::PointerEventData &e) override;
    void OnDrag(fw::PointerEventData &e) override;
    void OnPointerUp(fw::PointerEventData &e) override;
};
