#include "CustomJoystick.h"

#include <cmath>
#include <stdexcept>

#include "platform/ui/PointerEventData.h"

void CustomJoystick::OnPointerDown(fw::PointerEventData &e) {
    OnDrag(e);
}

void CustomJoystick::OnDrag(fw::PointerEventData &e) {
    fw::RectTransform &base = *background;
    const glm::vec2 c = base.position();
    // The pointer comes in screen pixels and the knob goes in canvas units: on a scaled canvas
    // the rim is half the base's size on the screen.
    const glm::vec2 half = base.ScreenRect().size() * 0.5f;
    // A base without size would deflect to infinity.
    if (half.x == 0.0f || half.y == 0.0f)
        throw std::domain_error("joystick background '" + base.gameObject().name + "' has no size");
    glm::vec2 v = (e.position - c) / half;
    const float lengthSquared = v.x * v.x + v.y * v.y;
    if (lengthSquared > 1.0f)
        v /= std::sqrt(lengthSquared);
    inputVector = v;
    handle->anchoredPosition = v * base.size() * 0.5f;
}

void CustomJoystick::OnPointerUp(fw::PointerEventData &) {
    inputVector = glm::vec2(0.0f);
    handle->anchoredPosition = glm::vec2(0.0f);
}
