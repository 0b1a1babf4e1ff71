#pragma once
// The level designer's layout of every level, read from data/levels.json: time limit and
// instructions, the start marker, the blue cube's two places, the loose tool, the pose markers
// of the attach and cut-scene sequences, every volume with its tag, position and size (one by
// one or laid out as a grid or a ring), and the autopilot's route. The gameplay scene builder
// only assembles this; a file that cannot be used is refused when it is read.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace scenes {

// A world position and a turn about the vertical axis, in degrees.
struct Pose {
    glm::vec3 at{0.0f};
    float yaw = 0.0f;
};

struct ChildSpec {
    std::string name;
    bool shown = false;
};

// One volume, or many alike: `grid` puts count[0] x count[1] copies at `at` + (i dx, 0, j dz);
// `ring` puts `ringCount` copies on a circle of `ringRadius` round `at`.
struct VolumeSpec {
    std::string name;
    std::string tag = "Untagged";
    glm::vec3 at{0.0f};
    glm::vec3 size{1.0f};
    bool solid = false;   // an obstacle the vehicle hits, not a trigger
    bool hidden = false;  // starts hidden (shown by the level's end)
    bool collider = true; // false: a plain object (a crop row the level's end shows)
    int gridX = 1, gridZ = 1;
    float stepX = 0.0f, stepZ = 0.0f;
    int ringCount = 0;
    float ringRadius = 0.0f;
    std::vector<ChildSpec> children;
    std::string script; // "ObjectEnabl": the unit counts "greenwheat" colliders entering it
    std::string list;   // controller list the objects join: "Level2Triggers", "wheattrigger", ...

    int count() const { return ringCount > 0 ? ringCount : gridX * gridZ; }
    glm::vec3 Position(int i) const;
};

// One stretch of the autopilot's drive. A stretch ends at its last point, or early when the
// vehicle is taken away by a sequence (a tool attach, the trolley hitch); the next begins once
// it is back.
struct RouteLeg {
    float speed = 15.0f;           // km/h
    std::vector<glm::vec2> points; // x, z
    bool wait = false; // after the last point, stand braked until a sequence takes the vehicle
};

// The tube-well's cut-scene: a sprinkler arm that turns once shown and waters the units laid
// round it.
struct SprinklerSpec {
    glm::vec3 at{0.0f};
    float arm = 6.0f;    // metres, centre to nozzle
    float speed = 60.0f; // degrees a second
};

struct LevelContent {
    float time = 0.0f; // seconds
    std::string instructions;
    Pose start;                     // where the vehicle (the harvester in the harvest level) starts
    Pose cube1, cube2;              // the blue cube's first and second place
    std::optional<Pose> tool;       // the loose tool taken by the attach sequence
    std::optional<Pose> attachPose; // the vehicle after the attach or the trolley hitch
    std::optional<Pose> trolley;    // the trolley standing in the level
    std::optional<Pose> tubewellPose;
    std::optional<SprinklerSpec> sprinkler;
    std::optional<Pose> harvesterScene;
    std::vector<Pose> parked; // walk-in level: one per garage vehicle
    std::optional<Pose> farmer;
    glm::vec3 parkedArea{6.0f, 3.0f, 7.0f};
    std::vector<VolumeSpec> volumes;
    std::vector<RouteLeg> route;
};

// Reads the levels file's text; throws ContentError naming the file, the level and the key.
// `vehicles` is the garage's vehicle count (the walk-in level parks each of them).
std::vector<LevelContent> ParseLevels(const std::string &text, const std::string &fileName,
                                      std::size_t vehicles);

} // namespace scenes
