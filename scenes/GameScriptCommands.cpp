// The runner's commands that choose a vehicle and a level and drive a level's route.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "AutopilotRoute.h"
#include "Scenes.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Player.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Script.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace scenes {
namespace {

// Both counts stay 0 until NoteContentCounts runs, and until then set-vehicle and set-level refuse
// every index.
std::size_t gVehicles = 0;
std::size_t gLevels = 0;

using Args = std::vector<std::string>;

// The whole text must be consumed: "12" passes, while "12a" stops at the letter and fails, though
// out already holds 12. Empty text, a leading space and a value too large for int fail too.
bool ParseInt(const std::string &s, int &out) {
    const char *end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also accepts "inf" and "nan", so the finite test is needed to turn them away.
bool ParseFloat(const std::string &s, float &out) {
    const char *end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Checks the form of a single index argument; an empty result means it is valid. The upper bound
// is left to the command itself, which compares with the noted counts when it runs.
std::string Index(const Args &a, const char *command, const char *what) {
    int v = 0;
    if (a.size() != 1)
        return std::string(command) + " takes one " + what;
    if (!ParseInt(a[0], v) || v < 0)
        return std::string(what) + " '" + a[0] + "' must be a whole number from 0";
    return {};
}

// Leaves out the height. The precision counts significant digits, so 123.456 prints as 123.5.
std::string XZ(const glm::vec3 &p) {
    std::ostringstream out;
    out.precision(4);
    out << "(" << p.x << ", " << p.z << ")";
    return out.str();
}

// What the level shows of its progress, for a stuck report.
std::string Progress(const GamePlay &g) {
    std::ostringstream out;
    if (g.progressBar)
        out << "progress " << g.progressBar->value() << " of " << g.progressBar->maxValue();
    if (g.Timer)
        out << ", time left " << g.Timer->text;
    return out.str();
}

// An unset reference counts as not shown, and so does an object whose parent is hidden.
bool Shown(const GamePlay::SceneObject &o) {
    return o && o->activeInHierarchy();
}

// Follows one leg's polyline from where the vehicle stood when the leg began: steers at a point
// a few metres ahead on the path (pure pursuit), holds the leg's speed with throttle and brake.
struct LegDriver {
    // Ground positions, with world z held in y. The path is the start position followed by the
    // leg's points, and seg names the stretch from path[seg] to path[seg + 1], so a leg needs at
    // least one point.
    std::vector<glm::vec2> path;
    std::size_t seg = 0;
    float speed = 15.0f;
    bool easeIn = false; // slow down into the last point (the vehicle stops there)

    static constexpr float kLookahead = 4.0f;
    static constexpr float kArrive = 1.5f;

    void Begin(const RouteLeg &leg, glm::vec2 from) {
        path.clear();
        path.push_back(from);
        path.insert(path.end(), leg.points.begin(), leg.points.end());
        seg = 0;
        speed = leg.speed;
        easeIn = leg.wait;
    }
    // Position of p along a to b as a fraction: from (0, 0) to (10, 0), the point (4, 3) gives
    // 0.4. Values above 1 lie past b and negative ones before a. A stretch of no length returns 1,
    // so a repeated point counts as already passed.
    static float Along(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        const glm::vec2 d = b - a;
        const float len2 = glm::dot(d, d);
        return len2 > 0.0f ? glm::dot(p - a, d) / len2 : 1.0f;
    }
    // The point `ahead` metres on from the projection of `p` on segment `seg`.
    glm::vec2 Ahead(glm::vec2 p, float ahead) const {
        std::size_t i = seg;
        float t = std::clamp(Along(path[i], path[i + 1], p), 0.0f, 1.0f);
        glm::vec2 at = path[i] + t * (path[i + 1] - path[i]);
        // Spends the distance stretch by stretch: with 4 m to go and 1 m left on this one, the
        // target lies 3 m into the next. On the last stretch it stops at the end point.
        while (true) {
            const float left = glm::length(path[i + 1] - at);
            if (ahead <= left || i + 2 >= path.size())
                return left > 0.0f ? at + (path[i + 1] - at) * std::min(ahead / left, 1.0f) : at;
            ahead -= left;
            at = path[++i];
        }
    }
    // Straight line to the end of the current stretch, plus the full length of those after it.
    float Remaining(glm::vec2 p) const {
        float total = glm::length(path[seg + 1] - p);
        for (std::size_t i = seg + 1; i + 1 < path.size(); ++i)
            total += glm::length(path[i + 1] - path[i]);
        return total;
    }
    // Drives one frame; true once the leg's last point is reached.
    bool Drive(fw::CarController &car) {
        const glm::vec3 p3 = car.transform().position();
        const glm::vec2 p{p3.x, p3.z};
        // A loop, because one frame may pass several short stretches. It stops at the last one,
        // which keeps path[seg + 1] valid.
        while (seg + 2 < path.size() && Along(path[seg], path[seg + 1], p) >= 1.0f)
            ++seg;
        // The leg also ends when the vehicle passes level with the last point, so one that goes by
        // wider than kArrive doesn't turn back for it.
        if (seg + 2 >= path.size() && (Along(path[seg], path[seg + 1], p) >= 1.0f ||
                                       glm::length(path.back() - p) <= kArrive)) {
            car.SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f});
            return true;
        }
        const glm::vec2 target = Ahead(p, kLookahead);
        // Turning the direction into the vehicle's own axes makes the angle 0 when the target is
        // straight ahead, and its sign gives the side to steer to.
        const glm::vec3 to{target.x - p.x, 0.0f, target.y - p.y};
        const glm::vec3 local = glm::inverse(car.transform().rotation()) * to;
        const float error = glm::degrees(std::atan2(local.x, local.z));
        fw::VehicleInput in;
        // An error of 15 degrees with a 30 degree limit gives half lock. The lower bound of 1
        // prevents division by zero.
        in.steer = std::clamp(error / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
        // Full lock halves the wanted speed, for example from 15 to 7.5.
        float want = speed * (1.0f - 0.5f * std::fabs(in.steer));
        // Allows 2 km/h per metre left, so 5 m out the cap is 10. The floor of 4 keeps the vehicle
        // moving until it arrives.
        if (easeIn)
            want = std::min(want, std::max(Remaining(p) * 2.0f, 4.0f));
        const float kmh = car.speed();
        // Up to 3 km/h too fast it only coasts, which stops it switching between pedals around the
        // wanted speed. Full throttle comes at 6 km/h too slow.
        if (kmh > want + 3.0f)
            in.brake = std::clamp((kmh - want) / 10.0f, 0.0f, 1.0f);
        else
            in.throttle = std::clamp((want - kmh) / 6.0f, 0.0f, 1.0f);
        car.SetInputOverride(in);
        return false;
    }
};

// A level's route driven a frame at a time: the leg in hand, the vehicle it began with, and
// whether a sequence has taken that vehicle away.
struct RouteRun {
    // The route is held by reference, so the component that owns it must outlive the run.
    explicit RouteRun(const std::vector<RouteLeg> &route) : legs(route) {}

    const std::vector<RouteLeg> &legs;
    std::size_t leg = 0;
    bool legSet = false;
    bool legDone = false;
    bool takenAway = false; // a sequence hid the vehicle during this leg
    LegDriver driver;
    fw::Ref<fw::CarController> car;
    fw::Ref<fw::CarController> driven; // the vehicle the current leg began with

    // The active vehicle is read again each frame because a sequence can hide or replace it. While
    // none is shown, no input is given and the leg stays as it was.
    void Step() {
        car = fw::VehicleSceneManager::activePlayerVehicle;
        if (car && car->gameObject().activeInHierarchy()) {
            DriveShown();
        } else if (driven) {
            if (!takenAway)
                fw::Log::Info("autopilot: " + driven->gameObject().name +
                              " was taken away by a sequence");
            takenAway = true;
        }
    }

    void DriveShown() {
        // Coming back ends the interrupted leg, whether or not its last point was reached. This is
        // how a leg marked wait gives way to the next.
        if (takenAway) { // back from a sequence: the next leg starts where it stands
            takenAway = false;
            if (legSet && leg < legs.size())
                ++leg;
            legSet = false;
        }
        // A change of vehicle frees the old one from the autopilot and begins the current leg
        // again from where the new one stands.
        if (driven.get() != car.get()) {
            if (driven)
                driven->ClearInputOverride();
            driven = car;
            legSet = false;
        }
        // A waiting leg is not left on arrival: Drive keeps braking at its end until a sequence
        // takes the vehicle.
        if (leg < legs.size() && legSet && legDone && !legs[leg].wait) {
            ++leg;
            legSet = false;
        }
        if (leg < legs.size() && !legSet) {
            const glm::vec3 p = car->transform().position();
            driver.Begin(legs[leg], {p.x, p.z});
            legSet = true;
            legDone = false;
            fw::Log::Info("autopilot: leg " + std::to_string(leg + 1) + " of " +
                          std::to_string(legs.size()) + " from " + XZ(p));
        }
        // Once reached, a leg stays done even if the vehicle rolls back from its end.
        if (leg < legs.size())
            legDone = driver.Drive(*car) || legDone;
        else
            car->SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f}); // route done: stand braked
    }

    // Where the run stood when it stopped, for a stuck report.
    void Describe(std::ostream &why) const {
        if (leg < legs.size()) {
            why << "; on leg " << leg + 1 << " of " << legs.size();
            // Without a leg begun the path may be empty, so the next point is read only when it
            // exists.
            if (legSet && driver.seg + 1 < driver.path.size())
                why << ", heading to "
                    << XZ({driver.path[driver.seg + 1].x, 0.0f, driver.path[driver.seg + 1].y});
        } else {
            why << "; at the end of its route";
        }
        if (car)
            why << "; the vehicle " << car->gameObject().name << " stands at "
                << XZ(car->transform().position())
                << (car->gameObject().activeInHierarchy() ? "" : " (hidden)");
    }
};

// Runs the whole route inside one command, advancing the engine a frame per turn of the loop.
// Returns empty text when the complete panel appears, otherwise the reason it stopped.
std::string RunAutopilot(fw::ScriptContext &ctx, const Args &a) {
    float timeout = 600.0f;
    // The result can be ignored because the command's argument check has already refused bad text;
    // without an argument the limit stays at 600 seconds.
    if (!a.empty())
        ParseFloat(a[0], timeout);
    fw::Ref<GamePlay> level = GamePlay::Instance;
    if (!level)
        return "autopilot: no level is running";
    const auto *route = level->GetComponent<AutopilotRoute>();
    const int levelNo = LevelSelection::LevelNo;
    if (!route || levelNo < 0 || static_cast<std::size_t>(levelNo) >= route->levels.size() ||
        route->levels[static_cast<std::size_t>(levelNo)].empty())
        return "autopilot: level " + std::to_string(levelNo) + " has no route";

    RouteRun run(route->levels[static_cast<std::size_t>(levelNo)]);
    // Rounded up, so even a very short timeout gets one frame.
    const int frames = static_cast<int>(std::ceil(timeout / fw::Engine::kHeadlessFrame));
    std::string outcome;
    for (int i = 0; i < frames; ++i) {
        // The reference is tested before each step because the frame just advanced may have
        // unloaded the scene, and the route with it.
        if (!level)
            return "autopilot: the level's scene was left before it completed";
        if (Shown(level->CompletePanel)) {
            outcome = "done";
            break;
        }
        if (Shown(level->FailPanel)) {
            outcome = "failed";
            break;
        }
        run.Step();
        ctx.AdvanceFrames(1);
    }
    if (run.driven)
        run.driven->ClearInputOverride(); // hands the vehicle back to its controls
    if (outcome == "done") {
        fw::Log::Info("autopilot: level " + std::to_string(levelNo) + " complete");
        return {};
    }
    std::ostringstream why;
    why << "autopilot: level " << levelNo
        << (outcome == "failed"
                ? " failed"
                : " did not complete within " + std::to_string(static_cast<int>(timeout)) + " s");
    run.Describe(why);
    if (level)
        why << "; " << Progress(*level);
    return why.str();
}

} // namespace

// Must run before the set commands are used, since they check their index against these counts.
void NoteContentCounts(std::size_t vehicles, std::size_t levels) {
    gVehicles = vehicles;
    gLevels = levels;
}

// Each entry holds a name, a usage text, an argument check and the action. Check and action both
// report an error as text and success as empty text.
void RegisterGameScriptCommands() {
    fw::ScriptCommands::Register(
        {"set-vehicle", "set-vehicle I",
         [](const Args &a) { return Index(a, "set-vehicle", "vehicle index"); },
         [](fw::ScriptContext &, const Args &a) -> std::string {
             int v = 0;
             ParseInt(a.at(0), v);
             // With 5 vehicles, index 5 is refused and the message offers 0..4. The count is made
             // signed before subtracting, so that 0 doesn't wrap round.
             if (static_cast<std::size_t>(v) >= gVehicles)
                 return "set-vehicle: the garage has " + std::to_string(gVehicles) +
                        " vehicles (0.." + std::to_string(static_cast<int>(gVehicles) - 1) + ")";
             Garage::_index = v;
             return {};
         }});
    fw::ScriptCommands::Register(
        {"set-level", "set-level N", [](const Args &a) { return Index(a, "set-level", "level"); },
         [](fw::ScriptContext &ctx, const Args &a) -> std::string {
             int n = 0;
             ParseInt(a.at(0), n);
             if (static_cast<std::size_t>(n) >= gLevels)
                 return "set-level: the game has " + std::to_string(gLevels) + " levels (0.." +
                        std::to_string(static_cast<int>(gLevels) - 1) + ")";
             // Set before the load so that the new scene finds the chosen level; autopilot later
             // picks its route by the same number.
             LevelSelection::LevelNo = n;
             fw::SceneManager::LoadScene(GamePlayBuildIndex);
             ctx.AdvanceFrames(1);
             return {};
         }});
    fw::ScriptCommands::Register({"autopilot", "autopilot [TIMEOUT]",
                                  [](const Args &a) -> std::string {
                                      if (a.size() > 1)
                                          return "autopilot takes an optional TIMEOUT in seconds";
                                      float t = 0;
                                      // Written as "not above 0" so that zero and negative limits
                                      // are both refused.
                                      if (a.size() == 1 && (!ParseFloat(a[0], t) || !(t > 0.0f)))
                                          return "timeout '" + a[0] + "' must be a number above 0";
                                      return {};
                                  },
                                  RunAutopilot});
}

} // namespace scenes
