#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/Content.h"

namespace {

std::string Shipped() {
    std::ifstream in(scenes::Content::DefaultFile());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Content, ShippedFileHoldsTheLayoutsNeeds) {
    const scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    EXPECT_EQ(c.levels.size(), 8u);
    EXPECT_EQ(c.vehiclePrices.size(), 2u);
    EXPECT_EQ(c.vehiclePrices.at(0), 0); // the first vehicle is free
    EXPECT_EQ(c.garageVehicles.size(), c.vehiclePrices.size());
    EXPECT_GT(c.harvester.mass, c.garageVehicles.at(0).mass);
    ASSERT_FALSE(c.farmerSkins.empty());
    EXPECT_EQ(c.farmerSkins.at(0).textures.size(), c.farmerPrices.size());
    EXPECT_FALSE(c.missions.empty());
    EXPECT_FALSE(c.maxSdkKey.empty());
    EXPECT_TRUE(c.remoteBoolFallbacks.count("isAd"));
    EXPECT_EQ(c.remoteIntFallbacks.at("AdsBrakeTime"), 52);
}

// Each broken file names the key at fault.
struct BadCase {
    const char *what;
    std::string pointer;  // JSON pointer of the value to change or remove
    nlohmann::json value; // null removes it
    std::string expected;
};

TEST(Content, ABrokenFileNamesTheKey) {
    const std::vector<BadCase> cases{
        {"missing address", "/addresses/rate_us", nullptr, "addresses.rate_us is missing"},
        {"time as text", "/levels/3/time", "long", "levels[3].time must be a number above 0"},
        {"zero time", "/levels/0/time", 0, "levels[0].time must be a number above 0"},
        {"negative price", "/garage/vehicle_prices/1", -5, "garage.vehicle_prices[1] must lie"},
        {"too few levels", "/levels", nlohmann::json::array({{{"time", 5}, {"instructions", ""}}}),
         "levels must hold at least 7"},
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
        {"endless level", "/levels/2/time", 1e39,
         "levels[2].time must be a number above 0 and at most 86400"},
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
        nlohmann::json doc = nlohmann::json::parse(Shipped());
        const nlohmann::json::json_pointer at(bad.pointer);
        if (bad.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = bad.value;
        try {
            scenes::Content::Parse(doc.dump(), "content.json");
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const scenes::ContentError &e) {
            EXPECT_NE(std::string(e.what()).find(bad.expected), std::string::npos)
                << bad.what << ": " << e.what();
        }
    }
}

TEST(Content, ANumberPastDoubleRangeIsNamedNotACrash) {
    std::string text = Shipped();
    const auto at = text.find("\"time\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(text.find(':', at) + 1, " 1e999, \"x\":");
    try {
        scenes::Content::Parse(text, "/d/content.json");
        ADD_FAILURE() << "accepted";
    } catch (const scenes::ContentError &e) {
        EXPECT_NE(std::string(e.what()).find("/d/content.json is not valid JSON (line "),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("number overflow parsing '1e999'"), std::string::npos)
            << e.what();
    }
}

TEST(Content, NotJsonOrMissingFile) {
    EXPECT_THROW(scenes::Content::Parse("{ levels: ", "content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Parse("[]", "content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Load("/nonexistent/content.json"), scenes::ContentError);
    EXPECT_THROW(scenes::Content::Load("/tmp"), scenes::ContentError) << "a folder";
}

} // namespace
