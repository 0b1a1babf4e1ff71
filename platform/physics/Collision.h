#pragma once
// What a collision report carries to each side: the other collider and the contact.
#include <vector>

#include <glm/glm.hpp>

namespace fw {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};  // world direction from the other collider toward this one
    float separation = 0.0f; // negative while the shapes interpenetrate
};

// Handed to OnCollisionEnter of every component on both objects. It lives for the call only:
// keep a Ref to the collider if it is needed later.
struct Collision {
    Collision(Collider &self, Collider &other) : self_(&self), other_(&other) {}

    Collider &collider() const { return *other_; } // the other collider
    GameObject &gameObject() const;                // its object (compare its tag)
    Rigidbody *rigidbody() const;                  // its rigidbody, nullptr when static
    Collider &thisCollider() const { return *self_; }

    // The other body's velocity minus this one's, taken just before the step that made contact.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

private:
    Collider *self_;
    Collider *other_;
};

} // namespace fw
