/*
 * Advances one motion phase per frame and turns it into an offset or a rotation for drawing; the
 * pose functions only read the phase. Parameters live in a name map, and one of them can scale the
 * speed.
 */
#include "Animator.h"

#include <cmath>

#include "GameObject.h"
#include "Log.h"
#include "MathUtil.h"
#include "Time.h"

namespace fw {

void Animator::AddParameter(std::string name, float value) {
    params_[std::move(name)] = value;
}

bool Animator::HasParameter(std::string_view name) const {
    return params_.find(name) != params_.end();
}

void Animator::WarnMissing(std::string_view name) const {
    // insert reports true only for a name not yet in the set, hence one log line per name.
    if (warned_.insert(std::string(name)).second)
        Log::Warning("Animator on '" + gameObject().name + "' has no parameter '" +
                     std::string(name) + "'");
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        WarnMissing(name);
        return;
    }
    it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) {
        WarnMissing(name);
        return 0.0f;
    }
    return it->second;
}

void Animator::Update() {
    if (motion == AnimatorMotion::None)
        return;
    float speed = motionSpeed;
    if (!speedParameter.empty())
        speed *= GetFloat(speedParameter);
    phase_ += static_cast<double>(speed) * Time::deltaTime;
    // Keep the phase small so float conversions stay exact over a long session.
    const double period = motion == AnimatorMotion::Spin ? 360.0 : 1.0;
    // From 350 degrees, 0.5 s at 90 a second gives 395, wrapped to 35. fmod keeps the sign, so a
    // negative speed can leave -10, which the next step lifts to 350.
    phase_ = std::fmod(phase_, period);
    if (phase_ < 0)
        phase_ += period;
}

glm::vec3 Animator::PoseOffset() const {
    if (motion != AnimatorMotion::Bob)
        return glm::vec3(0.0f);
    // A quarter cycle (phase 0.25) gives sin = 1, the full amplitude.
    const float s = std::sin(static_cast<float>(phase_) * 2.0f * Mathf::PI);
    return Vec3::Normalized(motionAxis) * (s * motionAmplitude);
}

glm::quat Animator::PoseRotation() const {
    if (motion != AnimatorMotion::Spin)
        return glm::quat(1, 0, 0, 0);
    return Quat::AngleAxis(static_cast<float>(phase_), motionAxis);
}

} // namespace fw
