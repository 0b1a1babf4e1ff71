#pragma once
// On-screen driving controls. The UI delivers pointer down, drag and up to these components;
// the car controllers read them together with the keyboard.
#include <glm/glm.hpp>

#include "VehicleInput.h"
#include "VehicleSettings.h"
#include "platform/engine/Component.h"

namespace fw {

// A touch button held down for gas, brake, steering or handbrake.
class DrivingButton final : public Behaviour {
public:
    enum class Role { Gas, Brake, Left, Right, Handbrake };
    Role role = Role::Gas;

    bool pressed() const { return pressed_ && isActiveAndEnabled(); }
    void Press() { pressed_ = true; }
    void Release() { pressed_ = false; }

    void OnPointerDown(PointerEventData &) override { Press(); }
    void OnPointerUp(PointerEventData &) override { Release(); }
    void OnEnable() override;
    void OnDisable() override; // a hidden button lets go

private:
    bool pressed_ = false;
};

// A steering wheel turned by dragging sideways; it springs back to the middle when let go.
class SteeringWheelControl final : public Behaviour {
public:
    float maxAngle = 270.0f;       // wheel degrees at full lock
    float degreesPerPixel = 0.75f; // of horizontal drag
    float returnSpeed = 540.0f;    // degrees per second once released

    float angle() const { return angle_; }
    float steer() const; // -1..1
    bool held() const { return held_; }
    void Grab() { held_ = true; }
    void Drag(float pixelsRight); // turns the wheel by a horizontal drag
    void Let() { held_ = false; }

    void OnPointerDown(PointerEventData &) override { Grab(); }
    void OnDrag(PointerEventData &e) override;
    void OnPointerUp(PointerEventData &) override { Let(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float angle_ = 0.0f;
    bool held_ = false;
};

// The control-choice component: switches the package's mobile-controller setting and shows the
// matching set of controls, when the scene gives them.
class UIControl final : public Behaviour {
public:
    Ref<GameObject> touchControls;         // left/right buttons
    Ref<GameObject> steeringWheelControls; // the wheel

    void SteeringWheel(); // setting 2
    void TouchScreen();   // setting 0
    void Start() override;

private:
    void Show();
};

// What the on-screen controls ask for now: gas and brake from the buttons, steering from the
// buttons or the wheel by the mobile-controller setting.
VehicleInput ReadDrivingControls();

} // namespace fw
