/*
 * Turns the text of the levels file into LevelContent records and works out where each copy of a
 * volume stands. ParseLevels parses the JSON, checks the outer list, then gives each entry to a
 * LevelReader that knows its own index. Level reads the keys in turn through the smaller readers,
 * and once the record is filled CheckSequencePlaces checks what that particular level number
 * needs. A rule that is broken ends the reading with an error, so the caller gets either the full
 * list or nothing.
 */
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "Content.h"
#include "DataReader.h"
#include "Levels.h"
#include "platform/engine/JsonFile.h"

namespace scenes {

// Place of copy i, for i from 0 to count() - 1. A ring wins over a grid, as it does in count(), so
// the two must keep the same test.
glm::vec3 VolumeSpec::Position(int i) const {
    if (ringCount > 0) {
        // Copy 0 stands on the +z side and the rest follow towards +x. With 4 copies and radius
        // 10, i = 1 gives a quarter turn and an offset of (10, 0, 0), up to float rounding.
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(ringCount);
        return at + glm::vec3{ringRadius * std::sin(a), 0.0f, ringRadius * std::cos(a)};
    }
    // The x index runs fastest. With gridX = 3, copy 4 gets ix = 1 and iz = 1. gridX must not be 0
    // here; the default is 1 and Copies accepts nothing lower.
    const int ix = i % gridX;
    const int iz = i / gridX;
    return at + glm::vec3{stepX * static_cast<float>(ix), 0.0f, stepZ * static_cast<float>(iz)};
}

namespace {

// A day: a longer level time is a typo, and the timer counts in float seconds.
constexpr double kMaxLevelSeconds = 86400.0;

using json = nlohmann::json;

// The controller lists a level's objects may join, and which level each belongs to (-1: any).
struct ListRule {
    const char *name;
    // Counted from 0, as the file's list is, while the list names run one ahead: Level2Triggers
    // belongs to index 1.
    int level;
};
constexpr ListRule kLists[] = {{"Level2Triggers", 1},
                               {"Level3Triggers", 2},
                               {"Level4Triggers", 3},
                               {"Level6Triggers", 5},
                               {"wheattrigger", -1}};

// Walks one level with its index at hand, so every complaint names the file, level and key.
struct LevelReader : DataReader {
    // -1 stands for the top of the file, outside any level. The list rules and CheckSequencePlaces
    // depend on this number.
    int level = -1;

    // A negative index gives an empty prefix, so errors about the file as a whole do not name a
    // level. Index 3 puts "level 3: " in front.
    LevelReader(const std::string &file, int index)
        : DataReader(file, index < 0 ? "" : "level " + std::to_string(index) + ": "), level(index) {
    }

    glm::vec3 Vec3(const json &v, const std::string &key) const {
        // The length is checked before v[0] to v[2] are read, as indexing a shorter const JSON
        // array is undefined.
        Tuple(v, key, 3, "must be a list of 3 numbers");
        return {Number(v[0], Item(key, 0)), Number(v[1], Item(key, 1)), Number(v[2], Item(key, 2))};
    }
    glm::vec3 Size(const json &v, const std::string &key) const {
        const glm::vec3 s = Vec3(v, key);
        // Written as a negated "all above 0" so that a NaN, which fails every comparison, would be
        // refused too.
        if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f))
            Fail(key, "must be 3 sizes above 0");
        return s;
    }
    // The place is required, but the turn may be left out and then stays 0 degrees.
    Pose ReadPose(const json &v, const std::string &key) const {
        Pose p;
        p.at = Vec3(At(v, key, "at"), key + ".at");
        if (const json *yaw = Find(v, key, "yaw"))
            p.yaw = Number(*yaw, key + ".yaw");
        return p;
    }
    // Only a missing key gives nullopt. A key that is there but malformed still fails in ReadPose,
    // so a typo inside a pose is not taken for "no pose".
    std::optional<Pose> OptionalPose(const json &v, const std::string &key) const {
        if (const json *p = Find(v, "", key))
            return ReadPose(*p, key);
        return std::nullopt;
    }

    // Only name, at and size are required. Any other key left out keeps the default from
    // VolumeSpec, so changing a default there changes every level file that relies on it.
    VolumeSpec Volume(const json &v, const std::string &key) const {
        VolumeSpec s;
        s.name = String(At(v, key, "name"), key + ".name");
        if (s.name.empty())
            Fail(key + ".name", "must not be empty");
        if (const json *tag = Find(v, key, "tag"))
            s.tag = String(*tag, key + ".tag");
        s.at = Vec3(At(v, key, "at"), key + ".at");
        s.size = Size(At(v, key, "size"), key + ".size");
        if (const json *solid = Find(v, key, "solid"))
            s.solid = Bool(*solid, key + ".solid");
        if (const json *hidden = Find(v, key, "hidden"))
            s.hidden = Bool(*hidden, key + ".hidden");
        if (const json *collider = Find(v, key, "collider"))
            s.collider = Bool(*collider, key + ".collider");
        Copies(v, key, s);
        if (const json *children = Find(v, key, "children")) {
            const std::string c = key + ".children";
            List(*children, c);
            // The order in the file is kept, which matters to the ObjectEnabl rule below, as it
            // speaks of child 0.
            for (std::size_t i = 0; i < children->size(); ++i) {
                const std::string ck = Item(c, i);
                ChildSpec child;
                child.name = String(At((*children)[i], ck, "name"), ck + ".name");
                if (const json *shown = Find((*children)[i], ck, "shown"))
                    child.shown = Bool(*shown, ck + ".shown");
                s.children.push_back(child);
            }
        }
        if (const json *script = Find(v, key, "script")) {
            s.script = String(*script, key + ".script");
            if (s.script != "ObjectEnabl")
                Fail(key + ".script", "must be \"ObjectEnabl\"");
            // Looks at s.children, so the children have to be read before the script.
            if (s.children.empty())
                Fail(key + ".children", "must hold the unit's child 0 for ObjectEnabl");
        }
        if (const json *list = Find(v, key, "list"))
            s.list = ListName(*list, key + ".list");
        return s;
    }

    // A volume's grid or ring of copies.
    void Copies(const json &v, const std::string &key, VolumeSpec &s) const {
        const json *grid = Find(v, key, "grid");
        const json *ring = Find(v, key, "ring");
        if (grid && ring)
            Fail(key, "must not hold both grid and ring");
        if (grid) {
            const std::string g = key + ".grid";
            Tuple(*grid, g, 4, "must be [count x, count z, step x, step z]");
            // The lower bound of 1 protects the division by gridX in Position. The upper bounds
            // keep gridX * gridZ at one million or less, so count() cannot overflow an int.
            s.gridX = Whole((*grid)[0], g + "[0]", 1, 1000);
            s.gridZ = Whole((*grid)[1], g + "[1]", 1, 1000);
            s.stepX = Number((*grid)[2], g + "[2]");
            s.stepZ = Number((*grid)[3], g + "[3]");
        }
        if (ring) {
            const std::string r = key + ".ring";
            Tuple(*ring, r, 2, "must be [count, radius]");
            s.ringCount = Whole((*ring)[0], r + "[0]", 1, 10000);
            s.ringRadius = Positive((*ring)[1], r + "[1]");
        }
        // Each side can be in range while the product is not: 200 x 100 passes both checks above
        // but makes 20000 volumes and is refused here. A ring cannot get this far, as its own
        // count stops at 10000.
        if (s.count() > 10000)
            Fail(key + ".grid", "must make at most 10000 volumes");
    }

    // The controller list a volume joins: a known one, of this level if it belongs to one.
    std::string ListName(const json &v, const std::string &key) const {
        // Level4Triggers is accepted in level 3 and refused in any other, while wheattrigger
        // carries -1 and passes in every level. A new list needs a row in kLists and its name in
        // the message below.
        const std::string name = String(v, key);
        bool known = false;
        for (const ListRule &rule : kLists)
            if (name == rule.name) {
                known = true;
                if (rule.level >= 0 && rule.level != level)
                    Fail(key, "\"" + name + "\" belongs to level " + std::to_string(rule.level));
            }
        if (!known)
            Fail(key, "must name a list of the level's objects (Level2Triggers, "
                      "Level3Triggers, Level4Triggers, Level6Triggers, "
                      "wheattrigger)");
        return name;
    }

    RouteLeg Leg(const json &v, const std::string &key) const {
        RouteLeg leg;
        if (const json *speed = Find(v, key, "speed"))
            leg.speed = Positive(*speed, key + ".speed");
        if (const json *wait = Find(v, key, "wait"))
            leg.wait = Bool(*wait, key + ".wait");
        const std::string pk = key + ".points";
        const json &points = List(At(v, key, "points"), pk, 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string k = Item(pk, i);
            Tuple(points[i], k, 2, "must be [x, z]");
            // The second number is a world z, although it is stored in the y of a vec2.
            leg.points.emplace_back(Number(points[i][0], k + "[0]"),
                                    Number(points[i][1], k + "[1]"));
        }
        return leg;
    }

    LevelContent Level(const json &v, std::size_t vehicles) const {
        LevelContent l;
        const json &time = At(v, "", "time");
        Positive(time, "time"); // "must be a number", "... above 0" before the longest time
        l.time = Positive(time, "time", kMaxLevelSeconds);
        l.instructions = String(At(v, "", "instructions"), "instructions");
        l.start = ReadPose(At(v, "", "start"), "start");
        const json &cube = List(At(v, "", "cube"), "cube", 2);
        if (cube.size() != 2)
            Fail("cube", "must hold the cube's two places");
        l.cube1 = ReadPose(cube[0], "cube[0]");
        l.cube2 = ReadPose(cube[1], "cube[1]");
        // These poses are all optional while reading. Which of them a level cannot do without is
        // decided by its number in CheckSequencePlaces.
        l.tool = OptionalPose(v, "tool");
        l.attachPose = OptionalPose(v, "attach_pose");
        l.trolley = OptionalPose(v, "trolley");
        l.tubewellPose = OptionalPose(v, "tubewell_pose");
        l.harvesterScene = OptionalPose(v, "harvester_scene");
        l.farmer = OptionalPose(v, "farmer");
        if (const json *s = Find(v, "", "sprinkler")) {
            SprinklerSpec sp;
            sp.at = Vec3(At(*s, "sprinkler", "at"), "sprinkler.at");
            sp.arm = Positive(At(*s, "sprinkler", "arm"), "sprinkler.arm");
            // Read as a plain number, unlike the arm, so zero and negative speeds are accepted.
            sp.speed = Number(At(*s, "sprinkler", "speed"), "sprinkler.speed");
            l.sprinkler = sp;
        }
        if (const json *parked = Find(v, "", "parked")) {
            List(*parked, "parked");
            for (std::size_t i = 0; i < parked->size(); ++i)
                l.parked.push_back(ReadPose((*parked)[i], Item("parked", i)));
        }
        if (const json *area = Find(v, "", "parked_area"))
            l.parkedArea = Size(*area, "parked_area");

        const json &volumes = List(At(v, "", "volumes"), "volumes");
        // Names must be unique within one level; the set is local, so two levels may use the same
        // name. It holds one name for each entry, and the copies of a grid or ring do not count as
        // repeats.
        std::set<std::string> names;
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            const std::string key = Item("volumes", i);
            l.volumes.push_back(Volume(volumes[i], key));
            // insert reports false in its second member when the name was already there.
            if (!names.insert(l.volumes.back().name).second)
                Fail(key + ".name", "\"" + l.volumes.back().name + "\" is used twice");
        }
        if (const json *route = Find(v, "", "route")) {
            List(*route, "route");
            for (std::size_t i = 0; i < route->size(); ++i)
                l.route.push_back(Leg((*route)[i], Item("route", i)));
        }

        // Runs last because it tests the finished record. Called earlier, it would report places
        // that had not been read yet.
        CheckSequencePlaces(l, vehicles);
        return l;
    }

    // What the level's sequences place things at.
    void CheckSequencePlaces(const LevelContent &l, std::size_t vehicles) const {
        // The key goes to Fail as the place of the error, and why tells the level designer what
        // the missing entry is for.
        auto need = [&](bool have, const char *key, const char *why) {
            if (!have)
                Fail(key, std::string("is missing (") + why + ")");
        };
        switch (level) {
        case 0:
            need(l.farmer.has_value(), "farmer", "the walk-in level starts on foot");
            // The count must match exactly: with 5 vehicles in the garage, both 4 and 6 poses are
            // refused.
            if (l.parked.size() != vehicles)
                Fail("parked",
                     "must park each of the garage's " + std::to_string(vehicles) + " vehicles");
            break;
        case 2:
        case 3:
        case 5:
            need(l.tool.has_value(), "tool", "the attach sequence takes the loose tool");
            need(l.attachPose.has_value(), "attach_pose", "the vehicle's pose after the attach");
            break;
        case 4:
            need(l.trolley.has_value(), "trolley", "the trolley hitch");
            need(l.attachPose.has_value(), "attach_pose", "the vehicle's pose after the hitch");
            need(l.tubewellPose.has_value(), "tubewell_pose", "the tube-well cut-scene");
            need(l.sprinkler.has_value(), "sprinkler", "the tube-well cut-scene");
            break;
        // Other levels need no extra places here, though the route check below still applies to
        // them.
        default:
            break;
        }
        // Level 0 is exempt and may leave the route out.
        if (level > 0 && l.route.empty())
            Fail("route", "is missing (the autopilot drives every level from its start)");
    }
};

} // namespace

std::vector<LevelContent> ParseLevels(const std::string &text, const std::string &fileName,
                                      std::size_t vehicles) {
    json root;
    try {
        root = fw::ParseJsonText(text, fileName);
    } catch (const fw::JsonFileError &e) {
        // Turns the JSON reader's error into a ContentError, so callers meet one error type for
        // bad syntax and bad content alike.
        throw ContentError(e.what());
    }
    const LevelReader top{fileName, -1};
    if (!root.is_object())
        throw ContentError(fileName + ": must hold one JSON object");
    const json &levels = top.List(top.At(root, "", "levels"), "levels");
    // Level 0 walks in, level 6 harvests: the layout needs at least those.
    if (levels.size() < 7)
        top.Fail("levels", "must hold at least 7 levels (0 walk-in ... 6 harvest)");
    std::vector<LevelContent> out;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelReader r{fileName, static_cast<int>(i)};
        // Makes sure the entry is an object before Level starts looking up keys in it.
        r.Object(levels[i], "");
        // Entries are added in file order, so an index into the result is the level's number.
        out.push_back(r.Level(levels[i], vehicles));
    }
    return out;
}

} // namespace scenes
