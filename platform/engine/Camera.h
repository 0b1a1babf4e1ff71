#pragma once
// A view into the scene. Several cameras may exist; the drawn view is the enabled camera, active
// in the hierarchy, of the highest depth (the later one of equal depths, as it draws last).
// The camera looks along its object's forward (+Z) with +Y up.
#include <glm/glm.hpp>

#include "Color.h"
#include "Component.h"

namespace fw {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float depth = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The camera whose view is drawn, or nullptr when none is enabled and active.
    static Camera *Current();
    // The first enabled, active camera tagged "MainCamera", or nullptr.
    static Camera *main();

    // World to view, and view to clip for a width/height ratio (left-handed, +Z into the screen).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
};

} // namespace fw
