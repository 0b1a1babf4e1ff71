#pragma once
// Controls the player presses: buttons and sliders. A control acts only while it is interactable
// and its object is active in the hierarchy (and the component enabled).
#include <string>

#include "PointerEventData.h"
#include "UIEvent.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace fw {

// The looks of a control, as colours for its image.
struct ColorBlock {
    Color normal = Colors::White;
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    ColorBlock colors;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Held down by a pointer that went down on it and has not been released.
    bool isPressed() const { return pressed_ && IsInteractable(); }
    // Not interactable, then pressed, then normal.
    Color StateColor() const;

    void OnPointerDown(PointerEventData &) override { pressed_ = true; }
    void OnPointerUp(PointerEventData &) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

protected:
    bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs the click handlers, in the order bound, when the button can act; returns whether it did.
    bool Click();
    void OnPointerClick(PointerEventData &e) override { Click(); }
};

// A horizontal bar whose value runs from minValue (left) to maxValue (right).
class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    float normalizedValue() const;

    // Each setter keeps the value within the range (rounded when whole numbers are on) and
    // tells onValueChanged when that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    void SetValue(float v);
    void SetNormalizedValue(float t);
    // Sets the value without telling onValueChanged (scene set-up, restoring state).
    void SetValueWithoutNotify(float v);

    // The filled part of the bar, left of the value.
    Color fillColor{0.3f, 0.7f, 0.3f, 1.0f};

    // Dragging on the bar moves the value to the pointer.
    void OnPointerDown(PointerEventData &e) override {
        Selectable::OnPointerDown(e);
        FollowPointer(e);
    }
    void OnDrag(PointerEventData &e) override { FollowPointer(e); }

private:
    float Conform(float v) const;
    void Apply(float v, bool notify);
    void FollowPointer(const PointerEventData &e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

} // namespace fw
