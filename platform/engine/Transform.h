#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are derived
// through the parent chain. Angles follow the usual game convention: degrees, applied Z, X, Y.
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    // Told when a watched transform's world pose may have changed: through its own setters, an
    // ancestor's, or a new parent. Subsystems that mirror poses (physics, for its static
    // colliders) listen instead of polling thousands of transforms each step. Runs inside the
    // setter, so it should only note the change.
    class Listener {
    public:
        virtual void OnTransformChanged(Transform &changed) = 0;

    protected:
        ~Listener() = default;
    };

    explicit Transform(GameObject &owner) : owner_(owner) {}

    // One listener per transform; nullptr stops the notices.
    void SetListener(Listener *listener);
    Listener *listener() const { return listener_; }

    GameObject &gameObject() const { return owner_; }
    Transform *parent() const;
    Transform &GetChild(std::size_t index) const; // throws std::out_of_range
    std::size_t childCount() const;

    const glm::vec3 &localPosition() const { return localPosition_; }
    const glm::quat &localRotation() const { return localRotation_; }
    const glm::vec3 &localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3 &p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat &q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const glm::vec3 &s) {
        localScale_ = s;
        Changed();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3 &degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3 &world);
    void SetRotation(const glm::quat &world);
    void SetEulerAngles(const glm::vec3 &degrees);
    void SetPositionAndRotation(const glm::vec3 &p, const glm::quat &q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3 &delta, Space space = Space::Self);
    void Rotate(const glm::vec3 &eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3 &worldTarget, const glm::vec3 &worldUp = {0, 1, 0});

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3 &local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3 &world) const;
    glm::vec3 TransformDirection(const glm::vec3 &local) const { return rotation() * local; }

    static glm::quat Euler(const glm::vec3 &degrees);
    static glm::vec3 ToEuler(const glm::quat &q);

private:
    friend class GameObject;
    // One test while nothing in this subtree listens.
    void Changed() {
        if (listenersBelow_ > 0)
            NotifySubtree();
    }
    void NotifySubtree();
    void AddListenersBelow(int delta); // this transform and its ancestors

    GameObject &owner_;
    Listener *listener_ = nullptr;
    int listenersBelow_ = 0; // listeners in this subtree, this one included
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

} // namespace fw
