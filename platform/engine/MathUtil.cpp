/*
 * Scalar, vector and quaternion helpers built in layers, with the simpler ones supplying the
 * edge-case handling. Angle functions go through Repeat by way of DeltaAngle to find the short way
 * round, then hand an unwrapped goal to the plain scalar versions. The smooth-damp overloads
 * without a frame time read Time::deltaTime and forward; the caller keeps the velocity between
 * frames and passes the same variable each time. Rotation blends flip one quaternion when needed,
 * since q and -q are the same rotation.
 */
#include "MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Time.h"
#include "Transform.h"

namespace fw {

// The tolerance is relative for large values and has a fixed floor near zero, where a relative one
// would shrink to nothing. Around 1000 it is about 0.001.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::epsilon() * 8);
}

// Returning the target itself on the last step avoids overshoot and rounding residue. A negative
// maxDelta moves away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f)
        throw DivideByZero("Mathf.Repeat with a length of 0");
    // floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp absorbs rounding error at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of twice the length into a triangle wave: with length 3, t = 4 gives 3 - |4 -
// 3| = 2. A length of 0 throws from Repeat.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive,
    // so opposite angles turn the positive way.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it: 350 towards 10 with a step of
    // 30 gives 10, not 370.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // current + delta is the target's equivalent nearest to current, so the plain move cannot go
    // the long way round.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float &velocity, float smoothTime,
                        float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime);
}

float Mathf::SmoothDamp(float current, float target, float &velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // The overshoot guard below divides by the frame time; a paused frame must not turn the rate
    // state into NaN.
    if (!(deltaTime > 0.0f))
        return current;
    // The lower bound keeps omega finite, and keeps an infinite maxSpeed times smoothTime from
    // becoming NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of e^-x; at x = 1 it gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output already equals the goal here, so the velocity becomes 0 and the next frame starts
        // at rest.
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float &velocity, float smoothTime,
                             float maxSpeed) {
    return SmoothDampAngle(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime);
}

float Mathf::SmoothDampAngle(float current, float target, float &velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Rewrites the target as the equivalent angle nearest to current, so the damping and its
    // overshoot test work on an ordinary number line.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SafeDiv(float a, float b) {
    if (b == 0.0f)
        throw DivideByZero("division by zero");
    return a / b;
}

int Mathf::SafeDiv(int a, int b) {
    if (b == 0)
        throw DivideByZero("integer division by zero");
    // The quotient would be INT_MAX + 1, which is undefined behaviour in C++. It is reported as
    // std::overflow_error, a type unrelated to DivideByZero.
    if (a == INT_MIN && b == -1)
        throw std::overflow_error("integer division overflows");
    return a / b;
}

int Mathf::SafeMod(int a, int b) {
    if (b == 0)
        throw DivideByZero("integer remainder by zero");
    // Every int divides evenly by -1, and INT_MIN % -1 is undefined, so the operator is skipped.
    if (b == -1)
        return 0;
    return a % b;
}

// ---- vectors --------------------------------------------------------------------------------

glm::vec3 Vec3::MoveTowards(const glm::vec3 &current, const glm::vec3 &target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first test fails and the division
    // below would be 0 / 0.
    if (len <= maxDelta || len == 0.0f)
        return target;
    return current + d / len * maxDelta;
}

glm::vec3 Vec3::Normalized(const glm::vec3 &v) {
    const float len = glm::length(v);
    // The fallback is exactly zero, which LookRotation relies on when it compares with ==.
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

glm::vec3 Vec3::SmoothDamp(const glm::vec3 &current, const glm::vec3 &target, glm::vec3 &velocity,
                           float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime);
}

// Same spring as the scalar version, run on whole vectors; only the speed cap and the overshoot
// test differ.
glm::vec3 Vec3::SmoothDamp(const glm::vec3 &current, const glm::vec3 &target, glm::vec3 &velocity,
                           float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const glm::vec3 originalTo = target;
    // The speed limit caps the whole vector, not each axis.
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // A change of (3, 4, 0) has length 5; with maxChange 2.5 it becomes (1.5, 2, 0), keeping its
    // direction.
    if (len > maxChange)
        change = change / len * maxChange;
    const glm::vec3 to = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = to + (change + temp) * exp;
    // A positive dot product means output lies beyond the goal as seen from current.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

// ---- rotations ------------------------------------------------------------------------------

glm::quat Quat::Slerp(const glm::quat &a, const glm::quat &b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::quat Quat::SlerpUnclamped(const glm::quat &a, const glm::quat &b, float t) {
    glm::quat to = b;
    float cosTheta = glm::dot(a, b);
    // A negative dot product means b is on the far side; its negation is the same rotation by the
    // shorter arc.
    if (cosTheta < 0.0f) {
        to = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) // nearly equal: the sine below would lose all precision
        return glm::normalize(glm::quat(glm::mix(a.w, to.w, t), glm::mix(a.x, to.x, t),
                                        glm::mix(a.y, to.y, t), glm::mix(a.z, to.z, t)));
    // cosTheta is now between 0 and 0.9995, so the angle is at least about 0.03 radians and s is
    // not near zero.
    const float angle = std::acos(cosTheta);
    const float s = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return glm::normalize(a * wa + to * wb);
}

glm::quat Quat::Lerp(const glm::quat &a, const glm::quat &b, float t) {
    t = Mathf::Clamp01(t);
    // Without the flip the blend would take the longer arc, and opposite signs could cancel to
    // nearly zero before normalising.
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + to * t);
}

glm::quat Quat::Euler(const glm::vec3 &degrees) {
    return Transform::Euler(degrees);
}
glm::vec3 Quat::ToEuler(const glm::quat &q) {
    return Transform::ToEuler(q);
}

glm::quat Quat::AngleAxis(float degrees, const glm::vec3 &axis) {
    return glm::angleAxis(glm::radians(degrees), Vec3::Normalized(axis));
}

glm::quat Quat::LookRotation(const glm::vec3 &forward, const glm::vec3 &up) {
    const glm::vec3 z = Vec3::Normalized(forward);
    if (z == glm::vec3(0.0f))
        return glm::quat(1, 0, 0, 0);
    glm::vec3 x = glm::cross(up, z);
    // This compares a squared length. The substitute axis is Z unless forward is itself close to
    // Z, so the second cross product cannot vanish too.
    if (glm::dot(x, x) < 1e-12f) // forward along up: any right will do
        x = glm::cross(std::fabs(z.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    // up is only a hint; the true up is rebuilt from z and x so that the three axes are
    // perpendicular.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Quat::Angle(const glm::quat &a, const glm::quat &b) {
    // The absolute value treats q and -q as equal, and the cap stops rounding above 1 from making
    // acos return NaN.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the rotation angle, hence the doubling.
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat Quat::RotateTowards(const glm::quat &from, const glm::quat &to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // For rotations 90 degrees apart and a step of 30, t is 1/3; the cap at 1 prevents passing the
    // target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace fw
