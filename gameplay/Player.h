#pragma once
// The script on every drivable vehicle of a level: turns the vehicle's trigger entries, exits
// and crashes into the farm job (tool pick-ups, work areas, work units, the cut-scenes and the
// level's end). It reaches the level through GamePlay::Instance.
//
// Sequences started here (work start, tube-well cut-scene, crash failure) belong to the
// vehicle's object and die with its deactivation; completion, the trolley hitch and the
// harvester scene are started on the controller so they outlive the vehicle being hidden.
#include <cstdint>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/vehicle/ChaseCamera.h"

class Player : public fw::Behaviour {
public:
    using SceneObject = fw::Ref<fw::GameObject>;

    SceneObject Hull;
    SceneObject Rotavator;
    SceneObject Seeding;
    SceneObject Seprey;
    fw::Ref<fw::Animator> hull;
    fw::Ref<fw::Animator> rotavator;
    fw::Ref<fw::Animator> seeding;
    fw::Ref<fw::Animator> speray;
    SceneObject HullPertical;
    SceneObject rotavatorpartical;
    SceneObject Seedingpartical;
    SceneObject Sepreypartical;
    SceneObject RotavatorExle; // carries the RotateObject that turns only while working
    std::int32_t counter = 0;  // work units of this vehicle; only grows
    // The vehicle script created last. ObjectEnabl counts on it.
    static inline fw::Ref<Player> Instance;
    SceneObject Driver; // unread
    SceneObject cam;    // carries the vehicle's chase camera
    fw::Ref<fw::ChaseCamera> rccCamera;
    float targetDistance = 10.0f;
    float targetHeight = 3.0f;
    float lerpSpeed = 1.0f;
    float currentDistance = 0.0f;
    float currentHeight = 0.0f;
    bool isLerping = false;
    std::vector<SceneObject> wheattrigger; // put away when work starts
    fw::Ref<fw::ChaseCamera> RccCam;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider &other) override;
    void OnTriggerExit(fw::Collider &other) override;
    void OnCollisionEnter(fw::Collision &collision) override;

    // Scene-bound: shows the hull and moves the target cube on.
    void HullOn();
    // Delayed call "delay", 2 s after a tool pick-up: lets the vehicle roll again.
    void delay();
    // Work start, when the vehicle enters a work area.
    fw::Sequence Delay();

    const fw::MethodTable &Methods() const override;

private:
    void ShowEffects(bool on);
    void PickUpTool(fw::GameObject &volume);
    void CountWorkUnit(fw::GameObject &unit);
};
