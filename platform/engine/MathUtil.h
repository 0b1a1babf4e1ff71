#pragma once
// Scalar and rotation helpers that games lean on and GLM lacks: smooth-damp, angle-aware lerps,
// move-towards, and divisions that throw instead of producing inf or NaN. Angles in degrees.
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

// Thrown by the safe divisions; the engine's boundary turns it into one error line.
class DivideByZero : public std::domain_error {
public:
    explicit DivideByZero(const std::string &what) : std::domain_error(what) {}
};

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, rather than a division by zero.
    static float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b);

    static float MoveTowards(float current, float target, float maxDelta);
    // Wraps t into [0, length); throws DivideByZero for a length of 0.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Shortest signed difference from current to target, in -180..180.
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped approach of `current` toward `target` (the usual game smooth-damp).
    // `velocity` is the caller's rate state. A frame time of 0 (time scale 0) leaves both alone.
    static float SmoothDamp(float current, float target, float &velocity, float smoothTime,
                            float maxSpeed = Infinity);
    static float SmoothDamp(float current, float target, float &velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float &velocity, float smoothTime,
                                 float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float &velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // Divisions that throw DivideByZero on a zero divisor (and, for ints, on INT_MIN / -1).
    static float SafeDiv(float a, float b);
    static int SafeDiv(int a, int b);
    static int SafeMod(int a, int b);
};

struct Vec3 {
    static glm::vec3 Lerp(const glm::vec3 &a, const glm::vec3 &b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static glm::vec3 MoveTowards(const glm::vec3 &current, const glm::vec3 &target, float maxDelta);
    // Length 1, or zero for a vector too short to have a direction.
    static glm::vec3 Normalized(const glm::vec3 &v);
    static glm::vec3 SmoothDamp(const glm::vec3 &current, const glm::vec3 &target,
                                glm::vec3 &velocity, float smoothTime,
                                float maxSpeed = Mathf::Infinity);
    static glm::vec3 SmoothDamp(const glm::vec3 &current, const glm::vec3 &target,
                                glm::vec3 &velocity, float smoothTime, float maxSpeed,
                                float deltaTime);
};

struct Quat {
    // Spherical interpolation along the shorter arc, t clamped to 0..1.
    static glm::quat Slerp(const glm::quat &a, const glm::quat &b, float t);
    static glm::quat SlerpUnclamped(const glm::quat &a, const glm::quat &b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to 0..1.
    static glm::quat Lerp(const glm::quat &a, const glm::quat &b, float t);
    // Degrees applied Z, X, Y (the Transform convention).
    static glm::quat Euler(const glm::vec3 &degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static glm::vec3 ToEuler(const glm::quat &q);
    static glm::quat AngleAxis(float degrees, const glm::vec3 &axis);
    // The rotation whose forward (+Z) is `forward` and whose up leans to `up`. A zero forward
    // gives the identity.
    static glm::quat LookRotation(const glm::vec3 &forward, const glm::vec3 &up = {0, 1, 0});
    // Angle between two rotations, degrees.
    static float Angle(const glm::quat &a, const glm::quat &b);
    static glm::quat RotateTowards(const glm::quat &from, const glm::quat &to, float maxDegrees);
};

} // namespace fw
