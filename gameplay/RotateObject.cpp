/*
 * Each frame adds rotationSpeed times the frame's length to the local x turn: 50 over 0.02 s gives
 * 1 degree.
 */
#include "RotateObject.h"

#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void RotateObject::Awake() {
    instance = this;
}

void RotateObject::Update() {
    transform().Rotate({rotationSpeed * fw::Time::deltaTime, 0.0f, 0.0f}, fw::Space::Self);
}

namespace {
const fw::ProcessReset resetStatics([] { RotateObject::instance = nullptr; });
} // namespace
