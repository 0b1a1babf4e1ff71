/*
 * Derives world poses on demand by recursing up the parent chain; no world value is cached, so a
 * read costs one step per ancestor. World setters convert their argument into the parent's space,
 * store local values and then call Changed(), which walks down towards listeners if the subtree
 * has one. That walk is steered by listener counts, which SetListener keeps up to date from the
 * listening transform up to its root.
 */
#include "Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "GameObject.h"

namespace fw {

Transform *Transform::parent() const {
    return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

Transform &Transform::GetChild(std::size_t index) const {
    return owner_.children().at(index)->transform();
}

std::size_t Transform::childCount() const {
    return owner_.childCount();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: a point is scaled, rotated, then moved. With scale 2, no rotation and
    // position (5, 0, 0), local (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    if (auto *p = parent())
        return p->localToWorldMatrix() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (auto *p = parent())
        return glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
    return localPosition_;
}

glm::quat Transform::rotation() const {
    // Multiplies rotations alone, so a parent's scale cannot skew the result; normalising stops
    // rounding drift from growing down long chains.
    if (auto *p = parent())
        return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation, so under a rotated child of an unevenly scaled
    // parent it is an approximation.
    if (auto *p = parent())
        return p->lossyScale() * localScale_;
    return localScale_;
}

void Transform::SetPosition(const glm::vec3 &world) {
    // The matrix has to be invertible, so no ancestor may have a zero scale on an axis.
    if (auto *p = parent())
        localPosition_ = glm::vec3(glm::inverse(p->localToWorldMatrix()) * glm::vec4(world, 1.0f));
    else
        localPosition_ = world;
    Changed();
}

void Transform::SetRotation(const glm::quat &world) {
    if (auto *p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
    Changed();
}

void Transform::SetPositionAndRotation(const glm::vec3 &p, const glm::quat &q) {
    // Each setter sends its own notice, so a listener hears twice.
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3 &degrees) {
    SetRotation(Euler(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3 &degrees) {
    localRotation_ = Euler(degrees);
    Changed();
}

void Transform::Translate(const glm::vec3 &delta, Space space) {
    // Self turns delta by the world rotation but does not scale it: the distance moved is in world
    // units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3 &eulerDegrees, Space space) {
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left to turn about world axes.
        localRotation_ = glm::normalize(localRotation_ * Euler(eulerDegrees));
        Changed();
    } else
        SetRotation(Euler(eulerDegrees) * rotation());
}

void Transform::LookAt(const glm::vec3 &worldTarget, const glm::vec3 &worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A squared length, so targets closer than 1e-6 units count as the object's own position and
    // leave the rotation as it was.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    glm::vec3 z = glm::normalize(dir);
    glm::vec3 x = glm::cross(worldUp, z);
    // Looking along worldUp makes the cross product vanish. With the default up and a target
    // straight overhead, z is (0, 1, 0) and the substitute gives x = (-1, 0, 0).
    if (glm::dot(x, x) < 1e-12f)
        x = glm::cross(glm::vec3(0, 0, 1), z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3 &local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3 &world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetListener(Listener *listener) {
    // Counts change when listening starts or stops; swapping one listener for another leaves them
    // alone.
    if ((listener_ != nullptr) != (listener != nullptr))
        AddListenersBelow(listener ? 1 : -1);
    listener_ = listener;
}

void Transform::AddListenersBelow(int delta) {
    for (Transform *t = this; t; t = t->parent())
        t->listenersBelow_ += delta;
}

void Transform::NotifySubtree() {
    // Listeners only note the change, so the hierarchy holds still while this walks it.
    if (listener_)
        listener_->OnTransformChanged(*this);
    // Branches with a zero count are skipped, so the cost follows the listeners rather than the
    // size of the hierarchy.
    for (auto *c : owner_.children())
        if (c->transform().listenersBelow_ > 0)
            c->transform().NotifySubtree();
}

glm::quat Transform::Euler(const glm::vec3 &d) {
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::ToEuler(const glm::quat &q) {
    // Inverse of Euler(): M = Ry * Rx * Rz. glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element equals -sin(x): a pitch of 30 degrees gives -0.5, and asin(0.5) returns the 30.
    const float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 degrees either way, y and z turn about the same axis. z is set to 0 and
        // y takes the whole turn.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings angles into [0, 360): -90 becomes 270. Values within 1e-4 below 360 become 0, so a
    // tiny negative rounding error does not read as a full turn.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0)
            deg += 360.0f;
        if (deg >= 360.0f - 1e-4f)
            deg = 0.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

} // namespace fw
