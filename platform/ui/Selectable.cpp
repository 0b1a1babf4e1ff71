/*
 * Holds the state colour of controls, the click of a button and the value of a slider. Changes to
 * a slider's value, from setters, new limits or the pointer, all pass through Apply, which
 * conforms the value, stores it and tells listeners only if it changed.
 */
#include "Selectable.h"

#include <algorithm>
#include <cmath>

#include "RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace fw {

Color Selectable::StateColor() const {
    if (!interactable || !isActiveAndEnabled())
        return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke("Button.onClick on '" + gameObject().name + "'");
    return true;
}

float Slider::normalizedValue() const {
    // An empty range has no position along the bar; read it as the left end.
    return max_ != min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

float Slider::Conform(float v) const {
    if (whole_)
        v = std::round(v);
    // The limits may stand in reverse order, but clamp needs the lower one first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    return std::clamp(v, lo, hi);
}

void Slider::Apply(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Slider on '" + gameObject().name + "': ignored a value that is not a number");
        return;
    }
    const float next = Conform(v);
    if (next == value_)
        return;
    // Stored before the event, so a listener reads the new value, and one that sets the same value
    // again stops at the test above.
    value_ = next;
    if (notify)
        onValueChanged.Invoke("Slider.onValueChanged on '" + gameObject().name + "'", value_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v))
        return;
    if (whole_)
        v = std::round(v);
    min_ = v;
    // Moves the value into the new range: with 2 in 0 to 10, a minimum of 5 makes it 5 and
    // notifies.
    Apply(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v))
        return;
    if (whole_)
        v = std::round(v);
    max_ = v;
    Apply(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    if (on) {
        // Rounded before the value, or clamping to a limit of 2.6 would undo its rounding to 3.
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    Apply(value_, true);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}
void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::FollowPointer(const PointerEventData &e) {
    if (!IsInteractable())
        return;
    const Rect r = RectTransform::ScreenRectOf(gameObject());
    if (r.size().x <= 0.0f)
        return;
    // On a bar from 100 to 300 pixels, x = 150 gives 0.25. Positions beyond the ends are clamped
    // by SetNormalizedValue.
    SetNormalizedValue((e.position.x - r.min.x) / r.size().x);
}

} // namespace fw
