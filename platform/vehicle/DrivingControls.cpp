/*
 * Turns the on-screen buttons and steering wheel into one VehicleInput. Enabled controls list
 * themselves in two shared lists, pointer events change their state, and ReadDrivingControls goes
 * through the lists when asked. The mobile-controller setting decides both which set UIControl
 * shows and where steering is read from; gas, brake and handbrake come from buttons in either
 * mode.
 */
#include "DrivingControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/PointerEventData.h"

namespace fw {
namespace {

// The controls on screen now. Components leave in OnDisable, before they can be freed.
std::vector<DrivingButton *> &Buttons() {
    static std::vector<DrivingButton *> list;
    return list;
}
std::vector<SteeringWheelControl *> &Wheels() {
    static std::vector<SteeringWheelControl *> list;
    return list;
}

} // namespace

void DrivingButton::OnEnable() {
    Buttons().push_back(this);
}

void DrivingButton::OnDisable() {
    pressed_ = false;
    std::erase(Buttons(), this);
}

float SteeringWheelControl::steer() const {
    // Drag keeps the angle within the lock, but maxAngle is public and may shrink later, hence the
    // clamp here. At 135 of 270 degrees this gives 0.5.
    return maxAngle > 0.0f ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
}

void SteeringWheelControl::Drag(float pixelsRight) {
    // A NaN would pass through the clamp and stay in `angle_`.
    if (!std::isfinite(pixelsRight))
        return;
    angle_ = std::clamp(angle_ + pixelsRight * degreesPerPixel, -maxAngle, maxAngle);
}

void SteeringWheelControl::OnDrag(PointerEventData &e) {
    Drag(e.delta.x);
}

void SteeringWheelControl::OnEnable() {
    Wheels().push_back(this);
}

void SteeringWheelControl::OnDisable() {
    held_ = false;
    angle_ = 0.0f;
    std::erase(Wheels(), this);
}

void SteeringWheelControl::Update() {
    if (held_)
        return;
    const float step = returnSpeed * Time::deltaTime;
    // Within one step of the middle the wheel lands on it, otherwise it would swing past and back.
    // At 540 degrees per second and 1/60 s a step is 9, so 20 goes to 11, 2, then 0.
    if (std::fabs(angle_) <= step)
        angle_ = 0.0f;
    else
        angle_ -= step * (angle_ > 0.0f ? 1.0f : -1.0f);
}

void UIControl::SteeringWheel() {
    VehicleSettings::mobileController = MobileController::SteeringWheel;
    Show();
}

void UIControl::TouchScreen() {
    VehicleSettings::mobileController = MobileController::TouchScreen;
    Show();
}

void UIControl::Start() {
    Show();
}

void UIControl::Show() {
    const bool wheel = VehicleSettings::mobileController == MobileController::SteeringWheel;
    if (GameObject *o = touchControls.get())
        o->SetActive(!wheel);
    if (GameObject *o = steeringWheelControls.get())
        o->SetActive(wheel);
}

VehicleInput ReadDrivingControls() {
    VehicleInput in;
    float left = 0.0f, right = 0.0f;
    for (DrivingButton *b : Buttons()) {
        if (!b->pressed())
            continue;
        switch (b->role) {
        case DrivingButton::Role::Gas:
            in.throttle = 1.0f;
            break;
        case DrivingButton::Role::Brake:
            in.brake = 1.0f;
            break;
        case DrivingButton::Role::Left:
            left = 1.0f;
            break;
        case DrivingButton::Role::Right:
            right = 1.0f;
            break;
        case DrivingButton::Role::Handbrake:
            in.handbrake = 1.0f;
            break;
        }
    }
    if (VehicleSettings::mobileController == MobileController::SteeringWheel) {
        // With several wheels active, the one enabled last decides.
        for (SteeringWheelControl *w : Wheels())
            if (w->isActiveAndEnabled())
                in.steer = w->steer();
    } else {
        // Left and right held together cancel to 0.
        in.steer = right - left;
    }
    return in;
}

} // namespace fw
