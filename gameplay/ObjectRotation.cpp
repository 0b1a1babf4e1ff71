#include "ObjectRotation.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void ObjectRotation::Update() {
    const float angle = speed * fw::Time::deltaTime;
    // Three separate turns, each about the axes the previous one left: one combined Euler turn
    // would apply them in the engine's Z, X, Y order instead.
    fw::Transform &t = transform();
    if (x)
        t.Rotate({angle, 0.0f, 0.0f}, fw::Space::Self);
    if (y)
        t.Rotate({0.0f, angle, 0.0f}, fw::Space::Self);
    if (z)
        t.Rotate({0.0f, 0.0f, angle}, fw::Space::Self);
}
