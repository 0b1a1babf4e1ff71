/*
 * Picks the camera to use from the engine's objects on each call and builds its left-handed
 * matrices.
 */
#include "Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Engine.h"

namespace fw {

Camera *Camera::Current() {
    Camera *best = nullptr;
    // The >= lets the later camera win a tie: depths 0, 1, 1 select the third.
    for (Camera *c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth))
            best = c;
    return best;
}

Camera *Camera::main() {
    for (Camera *c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform &t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Negated so that NaN, like zero or less, falls back to a square view.
    if (!(aspect > 0.0f))
        aspect = 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

} // namespace fw
