#include "RotateObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void RotateObject::Awake() {
    instance = this;
}

void RotateObject::Update() {
    transform().Rotate({rotationSpeed * fw::Time::deltaTime, 0.0f, 0.0f}, fw::Space::Self);
}
