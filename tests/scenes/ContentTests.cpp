/*
 * Checks the shipped content and levels files, and checks that damaged ones are refused with a
 * message a person can act on. The damage tests take the shipped JSON, change one value in memory,
 * parse the result and look for the expected words in the ContentError. Other tests walk the
 * loaded levels to prove that the game can be played through: its trigger tags are laid somewhere
 * and a level has one reachable end. One test starts the real scene registration from a temporary
 * content folder, which means switching the process-wide content path and putting it back.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

// A file that cannot be opened gives an empty string here, not an error. The callers notice it
// later: json::parse throws on empty text, and the text search for a key finds nothing.
std::string Read(const std::filesystem::path &file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Shipped() {
    return Read(scenes::Content::DefaultFile());
}

// The levels file is looked up in the folder of the default content file, the same pairing the
// game's start relies on.
std::string ShippedLevels() {
    return Read(scenes::Content::DefaultFile().parent_path() / scenes::Content::LevelsFile);
}

TEST(Content, ShippedFileHoldsTheLayoutsNeeds) {
    const scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    EXPECT_EQ(c.levels.size(), 8u);
    EXPECT_EQ(c.vehiclePrices.size(), 2u);
    EXPECT_EQ(c.vehiclePrices.at(0), 0); // the first vehicle is free
    // Prices and vehicles are parallel lists, so an index into one must be good for the other. The
    // "vehicle short" case below checks that the parser enforces this.
    EXPECT_EQ(c.garageVehicles.size(), c.vehiclePrices.size());
    EXPECT_GT(c.harvester.mass, c.garageVehicles.at(0).mass);
    // ASSERT and not EXPECT, because the next line reads element 0 and at(0) would throw on an
    // empty list.
    ASSERT_FALSE(c.farmerSkins.empty());
    EXPECT_EQ(c.farmerSkins.at(0).textures.size(), c.farmerPrices.size());
    EXPECT_FALSE(c.missions.empty());
    EXPECT_FALSE(c.maxSdkKey.empty());
    EXPECT_TRUE(c.remoteBoolFallbacks.count("isAd"));
    EXPECT_EQ(c.remoteIntFallbacks.at("AdsBrakeTime"), 52);
}

// Each broken file names the key at fault.
struct BadCase {
    // Printed when a case fails, since all cases of a table run inside one test.
    const char *what;
    std::string pointer;  // JSON pointer of the value to change or remove
    nlohmann::json value; // null removes it
    // A part of the message, not the whole of it, so a case may stop before a range or a list of
    // choices that is likely to be extended.
    std::string expected;
};

// A case passes when Parse throws a ContentError containing its text. The type of the new value
// matters as much as its size: "fast" for a speed tests the kind check, while 0 for a mass tests
// the range check.
TEST(Content, ABrokenFileNamesTheKey) {
    const std::vector<BadCase> cases{
        {"missing address", "/addresses/rate_us", nullptr, "addresses.rate_us is missing"},
        {"negative price", "/garage/vehicle_prices/1", -5, "garage.vehicle_prices[1] must lie"},
        {"skins short", "/farmers/skins/1/textures", nlohmann::json::array({"a"}),
         "farmers.skins[1].textures must hold one texture per entry"},
        {"fallback kind", "/remote_fallbacks/isAd", "yes",
         "remote_fallbacks.isAd must be true, false or a whole number"},
        {"no ad unit", "/ads/units/rewarded", nullptr, "ads.units.rewarded is missing"},
        {"missions empty", "/intro/missions", nlohmann::json::array(),
         "intro.missions must not be empty"},
        // Past float range these would turn into infinity: an intro that never ends.
        {"endless typing", "/intro/typing_speed", 1e300,
         "intro.typing_speed must be a number above 0 and at most 10"},
        {"no vehicles", "/vehicles", nullptr, "vehicles is missing"},
        {"vehicle short", "/vehicles/garage", nlohmann::json::array({nlohmann::json::object()}),
         "vehicles.garage must hold one vehicle per entry of garage.vehicle_prices"},
        {"no mass", "/vehicles/garage/1/mass", nullptr, "vehicles.garage[1].mass is missing"},
        {"weightless", "/vehicles/harvester/mass", 0,
         "vehicles.harvester.mass must be a number in"},
        {"speed as text", "/vehicles/garage/0/engine/max_speed", "fast",
         "vehicles.garage[0].engine.max_speed must be a number in"},
        {"unknown drive", "/vehicles/garage/0/engine/drive", "sideways",
         "vehicles.garage[0].engine.drive must be \"front\", \"rear\", \"all\" or \"biased\""},
        {"flat body", "/vehicles/harvester/body", nlohmann::json::array({4, 2}),
         "vehicles.harvester.body must be a list of 3 numbers"},
        {"roll above 1", "/vehicles/garage/1/wheels/roll_influence", 2,
         "vehicles.garage[1].wheels.roll_influence must be a number in 0..1"},
        {"no wheels", "/vehicles/harvester/wheels", nullptr,
         "vehicles.harvester.wheels is missing"},
        {"banner flag as text", "/ads/banners/show", "yes",
         "ads.banners.show must be true or false"},
        {"banner nowhere", "/ads/banners/position", "middle",
         "ads.banners.position must name a place: top_left"},
        {"no second place", "/ads/banners/second_position", nullptr,
         "ads.banners.second_position is missing"},
    };
    for (const BadCase &bad : cases) {
        // Parsed afresh for each case, so one case's damage cannot add to the next and hide which
        // key was at fault.
        nlohmann::json doc = nlohmann::json::parse(Shipped());
        // The parent pointer leads to the object that holds the value and back() gives its key.
        // For "/vehicles" the parent is the document itself. The removals in this table all name
        // object keys, so erasing by string is enough; the levels table below also has to deal
        // with arrays.
        const nlohmann::json::json_pointer at(bad.pointer);
        if (bad.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = bad.value;
        // Reaching the line after Parse means the broken file got through. An exception of another
        // type is not caught here, so gtest reports it as a failure too.
        try {
            scenes::Content::Parse(doc.dump(), "content.json");
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const scenes::ContentError &e) {
            EXPECT_NE(std::string(e.what()).find(bad.expected), std::string::npos)
                << bad.what << ": " << e.what();
        }
    }
}

// The edit is made in the text because a json value cannot carry 1e999: it is past the range of a
// double. The library reports such a literal as out_of_range and not as parse_error, so a loader
// that caught parse errors alone would let it escape.
TEST(Content, ANumberPastDoubleRangeIsNamedNotACrash) {
    std::string text = Shipped();
    const auto at = text.find("\"typing_speed\"");
    ASSERT_NE(at, std::string::npos);
    // Inserting after the colon leaves valid syntax: "typing_speed": 5 becomes "typing_speed":
    // 1e999, "x": 5. The old value now belongs to the key "x", which leaves the overflow as the
    // first thing to go wrong.
    text.insert(text.find(':', at) + 1, " 1e999, \"x\":");
    try {
        scenes::Content::Parse(text, "/d/content.json");
        ADD_FAILURE() << "accepted";
    } catch (const scenes::ContentError &e) {
        // The message must carry both the path as it was passed in and a line to look at, followed
        // by the library's own reason, which is checked next.
        EXPECT_NE(std::string(e.what()).find("/d/content.json is not valid JSON (line "),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("number overflow parsing '1e999'"), std::string::npos)
            << e.what();
    }
}

// A broken levels file names the file, the level and the key.
TEST(Content, ABrokenLevelsFileNamesTheLevelAndKey) {
    using nlohmann::json;
    // Levels count from 0 in the pointer and in the message alike, so "/levels/3/time" is reported
    // as "level 3". The trigger list names run one ahead: "Level2Triggers" is expected to belong
    // to level 1. Several messages leave out the file name, as one case is enough to check that
    // prefix.
    const std::vector<BadCase> cases{
        {"time as text", "/levels/3/time", "long", "levels.json: level 3: time must be a number"},
        {"zero time", "/levels/0/time", 0, "level 0: time must be a number above 0"},
        // Past float range a time would turn into infinity; a day is the longest level.
        {"endless level", "/levels/2/time", 1e39, "level 2: time must be a number"},
        {"a week's level", "/levels/2/time", 604800,
         "level 2: time must be a number above 0 and at most 86400"},
        {"too few levels", "/levels", json::array({json::object()}), "levels must hold at least 7"},
        {"no start", "/levels/2/start", nullptr, "level 2: start is missing"},
        {"one cube place", "/levels/1/cube", json::array({{{"at", {0, 0, 0}}}}),
         "level 1: cube must hold at least 2"},
        {"flat volume", "/levels/1/volumes/0/size", json::array({1, 0, 1}),
         "level 1: volumes[0].size must be 3 sizes above 0"},
        {"short position", "/levels/5/volumes/1/at", json::array({1, 2}),
         "level 5: volumes[1].at must be a list of 3 numbers"},
        {"grid of zero", "/levels/1/volumes/3/grid/1", 0,
         "level 1: volumes[3].grid[1] must be a whole number in 1..1000"},
        {"unknown script", "/levels/4/volumes/3/script", "ObjectEnable",
         "level 4: volumes[3].script must be \"ObjectEnabl\""},
        {"list of another level", "/levels/2/volumes/1/list", "Level2Triggers",
         "level 2: volumes[1].list \"Level2Triggers\" belongs to level 1"},
        {"twice the same name", "/levels/7/volumes/1/name", "FarmRoad",
         "level 7: volumes[1].name \"FarmRoad\" is used twice"},
        {"no attach pose", "/levels/3/attach_pose", nullptr,
         "level 3: attach_pose is missing (the vehicle's pose after the attach)"},
        {"no trolley", "/levels/4/trolley", nullptr, "level 4: trolley is missing"},
        {"a vehicle not parked", "/levels/0/parked/1", nullptr,
         "level 0: parked must park each of the garage's 2 vehicles"},
        {"no route", "/levels/6/route", json::array(), "level 6: route is missing"},
        {"route point", "/levels/1/route/0/points/0", json::array({1}),
         "level 1: route[0].points[0] must be [x, z]"},
    };
    for (const BadCase &bad : cases) {
        json doc = json::parse(ShippedLevels());
        const json::json_pointer at(bad.pointer);
        // Looked up before the change because an array erases by number and an object by key.
        // "/levels/2/start" removes the key "start"; under an array the last part of the pointer
        // goes through stoul, and the later elements move down by one.
        json &parent = doc[at.parent_pointer()];
        if (bad.value.is_null() && parent.is_array())
            parent.erase(std::stoul(at.back()));
        else if (bad.value.is_null())
            parent.erase(at.back());
        else
            doc[at] = bad.value;
        try {
            // The 2 is the number of garage vehicles, matching the two prices in the shipped
            // content. The "a vehicle not parked" case expects the same number in its message.
            scenes::ParseLevels(doc.dump(), "levels.json", 2);
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const scenes::ContentError &e) {
            EXPECT_NE(std::string(e.what()).find(bad.expected), std::string::npos)
                << bad.what << ": " << e.what();
        }
    }
}

// Every tag of the vehicle's trigger table and of the work-unit scripts is laid in some level,
// so each of their steps can happen in the shipped game.
TEST(Content, EveryTriggerTagIsUsedBySomeLevel) {
    const scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    // Gathered over all levels together, so a tag may be missing from any single level. The check
    // runs one way: tags that the levels use but the list below lacks are not reported.
    std::set<std::string> used;
    bool unitsCount = false; // ObjectEnabl units, counted by a "greenwheat" collider
    for (const scenes::LevelContent &l : c.levels)
        for (const scenes::VolumeSpec &v : l.volumes) {
            used.insert(v.tag);
            // Stays true once one unit is found. The script is looked at apart from the tag
            // because these units are recognised by their script name.
            unitsCount = unitsCount || v.script == "ObjectEnabl";
        }
    for (const char *tag :
         {"complate", "Hull", "Seeding", "Seprey", "Tubewail", "CutScene9", "trigger", "Trollley",
          "lineR", "greenwheat", "Sepray", "AttachTrolly", "Torque", "Fail", "Roller", "WHEAT"})
        EXPECT_TRUE(used.count(tag)) << tag;
    EXPECT_TRUE(unitsCount);
}

// No level lets two completions fire: each has exactly one way to its end (a finish volume, a
// count of one kind of unit on its counter, or a completing cut-scene).
TEST(Content, EachLevelHasOneWayToItsEnd) {
    const scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
        // A set, so hundreds of volumes with the same tag still count as one way to end. A level
        // holding both "WHEAT" and "complate" volumes would give two entries and fail, and one
        // with neither would give none and fail as well.
        std::set<std::string> ends;
        for (const scenes::VolumeSpec &v : c.levels[i].volumes) {
            for (const char *tag :
                 {"complate", "lineR", "greenwheat", "Sepray", "WHEAT", "CutScene9"})
                if (v.tag == tag)
                    ends.insert(tag);
            if (v.script == "ObjectEnabl")
                ends.insert("ObjectEnabl");
        }
        EXPECT_EQ(ends.size(), 1u) << "level " << i;
        // The single finish volume fires once (it is destroyed); a count fires once at its
        // threshold, so it needs at least that many units.
        for (const auto &[tag, threshold] :
             {std::pair{"lineR", 900}, std::pair{"greenwheat", 500}, std::pair{"Sepray", 400},
              std::pair{"WHEAT", 400}, std::pair{"ObjectEnabl", 1}}) {
            // One volume can stand for many units, so its count() is added instead of 1. Tags and
            // scripts share this loop because the name is compared with both; a volume matching on
            // both sides is still added once.
            int units = 0;
            for (const scenes::VolumeSpec &v : c.levels[i].volumes)
                if (v.tag == tag || v.script == tag)
                    units += v.count();
            // The minimum applies to the ending this level uses. With "WHEAT" as its end a level
            // needs 400 units, and 399 would leave it impossible to finish. "complate" and
            // "CutScene9" have no row, as a single volume is enough for them.
            if (ends.count(tag)) {
                EXPECT_GE(units, threshold) << "level " << i << " " << tag;
            }
        }
    }
}

// The game's start reads the levels file beside the content file; a bad entry stops it there.
TEST(Content, ABadLevelsFileStopsTheStartNamingTheLevelAndKey) {
    // Kept so that the path can be put back: SetContentDir changes it for the whole process, and
    // later tests load from it.
    const std::filesystem::path shipped = fw::Paths::ContentDir();
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("furrow-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // These two are copied unchanged, so the levels file is the one thing that can stop the start.
    // Overwriting allows for a folder left by an earlier run with the same process id.
    for (const char *file : {"content.json", "layout.json"})
        std::filesystem::copy_file(shipped / file, dir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    nlohmann::json levels = nlohmann::json::parse(ShippedLevels());
    levels["levels"][2]["volumes"][0]["size"] = nlohmann::json::array({4, 0, 3});
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before RegisterAll reads it.
    std::ofstream(dir / "levels.json") << levels.dump();
    fw::Paths::SetContentDir(dir);
    std::string error;
    {
        // The inner scope ends the engine's life before the content path is switched back and the
        // folder is deleted.
        fw::Engine engine;
        try {
            scenes::RegisterAll(engine);
        } catch (const scenes::ContentError &e) {
            error = e.what();
        }
    }
    // Restored and cleaned up before the check, so a failed expectation leaves nothing behind. If
    // the start went through, the error is still empty and the search below fails.
    fw::Paths::SetContentDir(shipped);
    std::filesystem::remove_all(dir);
    EXPECT_NE(error.find("levels.json: level 2: volumes[0].size must be 3 sizes above 0"),
              std::string::npos)
        << error;
}

// Covers broken syntax, valid JSON of the wrong shape, a missing file and a folder. The folder
// needs its own case because on Linux a file stream can open one successfully and fail only when
// it reads, so testing the open alone would not catch it.
TEST(Content, NotJsonOrMissingFile) {
    EXPECT_THROW(scenes::Content::Parse("{ levels: ", "content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Parse("[]", "content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Load("/nonexistent/content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Load("/tmp"), scenes::ContentError) << "a folder";
    EXPECT_THROW(scenes::ParseLevels("{ levels: ", "levels.json", 2), scenes::ContentError);
    EXPECT_THROW(scenes::ParseLevels("[]", "levels.json", 2), scenes::ContentError);
}

} // namespace
