/*
 * Adds script commands that check the player's vehicle or drive it while game time advances. Each
 * registration joins a usage text, an argument check and an action; check and action both return a
 * text, empty when all is well. The actions convert their arguments without testing them again, so
 * they rely on the check having passed. The driving commands take their input override or
 * autopilot off the car again when they end, if it still exists.
 */
#include "VehicleScriptCommands.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "VehicleSceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Script.h"

namespace fw {
namespace {

bool ParseFloat(const std::string &s, float &out) {
    const char *end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Requiring the parse to reach the end refuses "12km", and isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Limits as a reader would write them: "1", "-1", "0.5".
std::string Text(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// Checks a number against [lo, hi], or (lo, hi] when `above`; returns an error text or empty.
std::string CheckNumber(const std::string &what, const std::string &text, float lo, float hi,
                        bool above = false) {
    float v = 0;
    if (!ParseFloat(text, v))
        return what + " '" + text + "' is not a number";
    // With `above` the lower limit itself is refused: 0 seconds fails in (0, 86400], while a speed
    // of 0 passes in 0..1000.
    if (above ? !(v > lo && v <= hi) : (v < lo || v > hi))
        return what + " " + text +
               (above ? " must be above " + Text(lo) + " and at most " + Text(hi)
                      : " must lie in " + Text(lo) + ".." + Text(hi));
    return {};
}

// Like wait: a day of game time at most, which also keeps the frame count an int.
constexpr float kMaxSeconds = 86400.0f;

// Text that doesn't parse gives 0 with no error, so call this only on arguments that have been
// checked.
float Number(const std::string &s) {
    float v = 0;
    ParseFloat(s, v);
    return v;
}

std::string Where(const CarController &car) {
    std::ostringstream out;
    out.precision(3);
    const glm::vec3 p = car.transform().position();
    out << "(" << p.x << ", " << p.z << ")";
    return out.str();
}

std::string DriveFor(ScriptContext &ctx, const VehicleInput &in, float seconds, const char *what) {
    // The handle is copied so that the same car is released at the end even if the player's
    // vehicle changes meanwhile. It is tested again after the wait because the car can be
    // destroyed while time advances.
    Ref<CarController> car = VehicleSceneManager::activePlayerVehicle;
    if (!car)
        return std::string(what) + ": there is no player vehicle";
    car->SetInputOverride(in);
    ctx.AdvanceSeconds(seconds);
    // Without this the override would go on driving the car after the command. An override set
    // before the command is not restored.
    if (car)
        car->ClearInputOverride();
    return {};
}

// Speed over the ground in km/h.
float GroundSpeed(const CarController &car) {
    // Height is left out, so falling doesn't count, while sliding sideways does, and the result is
    // never negative. A velocity of (3, -9, 4) m/s gives 5 m/s, or 18 km/h.
    const glm::vec3 v = car.rigid().velocity();
    return glm::length(glm::vec2(v.x, v.z)) * 3.6f;
}

// On its wheels: the chassis' up vector well above the horizon and every wheel on the ground.
std::string ExpectUpright(ScriptContext &, const std::vector<std::string> &) {
    Ref<CarController> car = VehicleSceneManager::activePlayerVehicle;
    if (!car)
        return ScriptMismatch("the player vehicle upright", "no player vehicle");
    const float up = car->transform().up().y;
    std::string off;
    for (int w = 0; w < 4; ++w)
        if (!car->WheelGrounded(w))
            off += (off.empty() ? "" : ", ") + std::to_string(w);
    // 0.7 allows a tilt of roughly 45 degrees. The wheel test is separate because a level car may
    // still be in the air; `off` then lists the wheel indices, such as "0, 2".
    if (up > 0.7f && off.empty())
        return {};
    std::ostringstream found;
    found.precision(3);
    found << "'" << car->name() << "' at " << Where(*car) << " with up.y " << up
          << (off.empty() ? ", all wheels down" : ", wheels off the ground: " + off);
    return ScriptMismatch("the player vehicle upright on four wheels", found.str());
}

std::string ExpectSpeed(ScriptContext &, const std::vector<std::string> &a) {
    Ref<CarController> car = VehicleSceneManager::activePlayerVehicle;
    const std::string wanted = "a speed of " + a.at(0) + ".." + a.at(1) + " km/h";
    if (!car)
        return ScriptMismatch(wanted, "no player vehicle");
    const float kmh = GroundSpeed(*car);
    // Both ends are included, so MIN equal to MAX asks for exactly that speed.
    if (kmh >= Number(a.at(0)) && kmh <= Number(a.at(1)))
        return {};
    std::ostringstream found;
    found.precision(3);
    found << kmh << " km/h ('" << car->name() << "' at " << Where(*car) << ")";
    return ScriptMismatch(wanted, found.str());
}

// Hands the car to the autopilot until it reaches the point or the time runs out.
std::string DriveTo(ScriptContext &ctx, const std::vector<std::string> &a) {
    Ref<CarController> car = VehicleSceneManager::activePlayerVehicle;
    if (!car)
        return "drive-to: there is no player vehicle";
    const float timeout = a.size() == 3 ? Number(a[2]) : 60.0f;
    // An autopilot added here stays on the car, disabled, and a later drive-to uses it again with
    // its waypoints replaced.
    auto *pilot = car->GetComponent<Autopilot>();
    if (!pilot)
        pilot = car->gameObject().AddComponent<Autopilot>();
    Ref<Autopilot> ref(pilot);
    pilot->waypoints = {glm::vec3(Number(a.at(0)), 0.0f, Number(a.at(1)))};
    pilot->Restart();
    pilot->SetEnabled(true);
    // Rounding up gives even the shortest timeout one frame.
    const int frames = static_cast<int>(std::ceil(timeout / Engine::kHeadlessFrame));
    // Car and autopilot are tested before each frame, since either may be destroyed during the
    // last one.
    for (int i = 0; i < frames && ref && car && !ref->finished(); ++i)
        ctx.AdvanceFrames(1);
    // Arrival in the very last frame still counts, as this asks the autopilot and not the frame
    // counter.
    const bool arrived = ref && ref->finished();
    if (ref)
        ref->SetEnabled(false); // hands the car back to its controls
    // This must come before the timeout message, which reads the car's position.
    if (!car)
        return "drive-to: the player vehicle was destroyed on the way";
    if (!arrived)
        return "drive-to: did not reach (" + a[0] + ", " + a[1] + ") within " + Text(timeout) +
               " s; the car stands at " + Where(*car);
    return {};
}

} // namespace

void RegisterVehicleScriptCommands() {
    ScriptCommands::Register({"expect-upright", "expect-upright",
                              [](const std::vector<std::string> &a) -> std::string {
                                  return a.empty() ? "" : "expect-upright takes no arguments";
                              },
                              ExpectUpright});
    ScriptCommands::Register(
        {"expect-speed", "expect-speed MIN MAX",
         [](const std::vector<std::string> &a) -> std::string {
             if (a.size() != 2)
                 return "expect-speed takes MIN MAX in km/h";
             // Both checks run before the loop, and a bad MIN is reported ahead of a bad MAX. The
             // order of the two is compared only once both are known to be numbers.
             for (auto e : {CheckNumber("min", a[0], 0, 1000), CheckNumber("max", a[1], 0, 1000)})
                 if (!e.empty())
                     return e;
             return Number(a[0]) <= Number(a[1]) ? "" : "min must not exceed max";
         },
         ExpectSpeed});
    ScriptCommands::Register(
        {"drive", "drive THROTTLE STEER SECONDS",
         [](const std::vector<std::string> &a) -> std::string {
             if (a.size() != 3)
                 return "drive takes THROTTLE STEER SECONDS";
             for (auto e : {CheckNumber("throttle", a[0], -1, 1), CheckNumber("steer", a[1], -1, 1),
                            CheckNumber("seconds", a[2], 0, kMaxSeconds, true)})
                 if (!e.empty())
                     return e;
             return {};
         },
         [](ScriptContext &ctx, const std::vector<std::string> &a) {
             // The braces fill VehicleInput in field order: throttle, brake, steer, handbrake. So
             // "drive 0.5 -1 2" means half throttle at full left for two seconds, with both brakes
             // off.
             return DriveFor(ctx, {Number(a.at(0)), 0.0f, Number(a.at(1)), 0.0f}, Number(a.at(2)),
                             "drive");
         }});
    ScriptCommands::Register(
        {"brake", "brake SECONDS",
         [](const std::vector<std::string> &a) -> std::string {
             if (a.size() != 1)
                 return "brake takes SECONDS";
             return CheckNumber("seconds", a[0], 0, kMaxSeconds, true);
         },
         [](ScriptContext &ctx, const std::vector<std::string> &a) {
             // Full brake with the other inputs at zero; as an override it also shuts out the
             // player's controls for that time.
             return DriveFor(ctx, {0.0f, 1.0f, 0.0f, 0.0f}, Number(a.at(0)), "brake");
         }});
    ScriptCommands::Register(
        {"drive-to", "drive-to X Z [TIMEOUT]",
         [](const std::vector<std::string> &a) -> std::string {
             if (a.size() != 2 && a.size() != 3)
                 return "drive-to takes X Z and an optional TIMEOUT in seconds";
             // X and Z may be any finite numbers; only the timeout has a range.
             for (std::size_t i = 0; i < 2; ++i) {
                 float v = 0;
                 if (!ParseFloat(a[i], v))
                     return (i ? "z '" : "x '") + a[i] + "' is not a number";
             }
             return a.size() == 3 ? CheckNumber("timeout", a[2], 0, kMaxSeconds, true)
                                  : std::string();
         },
         DriveTo});
}

} // namespace fw
