#pragma once
// Animation state of an object: named float parameters that game code sets each frame, and a
// simple procedural motion (spin or bob) that the window draws on top of the object's transform.
// The motion never moves the transform itself, so game logic and physics see the object where
// the scene put it. It advances in game time while the animator is enabled and active.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Component.h"

namespace fw {

enum class AnimatorMotion { None, Spin, Bob };

class Animator : public Behaviour {
public:
    AnimatorMotion motion = AnimatorMotion::None;
    glm::vec3 motionAxis{0, 1, 0}; // local axis of the spin or the bob
    float motionSpeed = 90.0f;     // spin: degrees a second; bob: cycles a second
    float motionAmplitude = 0.1f;  // bob: distance from the rest position
    // When set, the motion speed is scaled by this float parameter (a walk bob by "Speed").
    std::string speedParameter;

    // Parameters the scene declares. Setting or reading one that was never declared logs one
    // warning per name (a mistyped name should not pass silently) and otherwise does nothing.
    void AddParameter(std::string name, float value = 0.0f);
    bool HasParameter(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    const std::map<std::string, float, std::less<>> &parameters() const { return params_; }

    // Motion phase: degrees turned (spin) or cycles run (bob) so far.
    double phase() const { return phase_; }
    // Offset and turn to apply on top of the local transform when drawing.
    glm::vec3 PoseOffset() const;
    glm::quat PoseRotation() const;

    void Update() override;

private:
    void WarnMissing(std::string_view name) const;

    std::map<std::string, float, std::less<>> params_;
    mutable std::set<std::string, std::less<>> warned_;
    double phase_ = 0.0;
};

} // namespace fw
