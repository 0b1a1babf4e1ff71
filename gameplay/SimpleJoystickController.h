#pragma once
// Walks the farmer of the walk-in level: the joystick's deflection, turned into the ground plane
// of the camera's view, sets the farmer's horizontal velocity and turns it toward where it goes.
// Gravity keeps its say over the vertical velocity.
#include "CustomJoystick.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

class SimpleJoystickController : public fw::Behaviour {
public:
    fw::Ref<CustomJoystick> joystick;
    fw::Ref<fw::Animator> animator;          // gets the float "Speed"
    fw::Ref<fw::GameObject> cameraTransform; // the view that sets the walking directions
    float moveSpeed = 5.0f;                  // units per second at full deflection
    fw::Ref<fw::Rigidbody> rb;               // on this object, found on the first frame

    void Start() override;
    void Update() override;
};
