/*
 * Turns the content file's JSON text into a checked Content value, or throws ContentError at the
 * first fault found. Load reads the text and hands it to Parse, which builds the JSON tree and
 * passes it to FromJson; there one parser per section copies its values into the same Content
 * through a shared DataReader. Order matters in that walk: price lists are read before the
 * vehicles and skins measured against them, and the vehicle count must exist before Load can parse
 * the levels.
 */
#include "Content.h"

#include <nlohmann/json.hpp>

#include "DataReader.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Paths.h"

namespace scenes {
namespace {

using json = nlohmann::json;
using Reader = DataReader;

// A price or count: any whole number from `min`, as this file words it.
int Whole(const Reader &r, const json &v, const std::string &key, int min) {
    // The ceiling fits a 32-bit int. With min 0, 2000000000 gives "must lie in 0..1000000000",
    // while 2.5 gives "must be a whole number".
    return r.Whole(v, key, min, 1'000'000'000, Reader::Wording::KindThenRange);
}

// Each key of a vehicle's entry, with the range a drivable vehicle needs.
VehicleTuning ParseVehicle(const Reader &r, const json &v, const std::string &key) {
    // `path` must be the key path of `parent`, since it serves only the message: a bad torque in
    // the first garage vehicle is reported as "vehicles.garage[0].engine.torque".
    auto num = [&](const json &parent, const std::string &path, const char *name, double lo,
                   double hi) {
        return r.Number(r.At(parent, path, name), path + "." + name, lo, hi);
    };
    // All fields are overwritten below, so the defaults of VehicleTuning never reach a parsed
    // vehicle; a key left out is an error.
    VehicleTuning t;
    t.mass = num(v, key, "mass", 10, 100000);
    const std::string bodyKey = key + ".body";
    // Tuple settles the length first, so the indexing below stays within three entries, and a bad
    // entry is then reported under its own key, such as "body[1]" for the height.
    const json &body = r.Tuple(r.At(v, key, "body"), bodyKey, 3,
                               "must be a list of 3 numbers (width, height, length)");
    for (std::size_t i = 0; i < 3; ++i)
        t.body[static_cast<int>(i)] = r.Number(body[i], Reader::Item(bodyKey, i), 0.1, 50);
    t.bodyLift = num(v, key, "body_lift", -10, 10);

    const std::string ek = key + ".engine";
    const json &engine = r.At(v, key, "engine");
    t.engineTorque = num(engine, ek, "torque", 0, 1e6);
    t.gearRatio = num(engine, ek, "gear_ratio", 0.1, 100);
    t.maxSpeed = num(engine, ek, "max_speed", 1, 500);
    t.maxReverseSpeed = num(engine, ek, "max_reverse_speed", 0, 500);
    t.brakeForce = num(engine, ek, "brake_force", 0, 1e7);
    // Built on the first call and reused for later vehicles. Names match exactly, so "Rear" is
    // refused.
    static const std::map<std::string, fw::DriveType> drives{{"front", fw::DriveType::FrontWheel},
                                                             {"rear", fw::DriveType::RearWheel},
                                                             {"all", fw::DriveType::AllWheel},
                                                             {"biased", fw::DriveType::Biased}};
    t.drive = r.OneOf(r.At(engine, ek, "drive"), ek + ".drive", drives,
                      "must be \"front\", \"rear\", \"all\" or \"biased\"");
    t.maxSteerAngle = num(v, key, "max_steer_angle", 0, 80);

    const std::string wk = key + ".wheels";
    const json &wheels = r.At(v, key, "wheels");
    t.wheelRadius = num(wheels, wk, "radius", 0.05, 5);
    t.wheelbase = num(wheels, wk, "wheelbase", 0.1, 50);
    t.trackWidth = num(wheels, wk, "track", 0.1, 50);
    t.wheelHeight = num(wheels, wk, "mount_height", -10, 10);
    t.suspensionRestLength = num(wheels, wk, "rest_length", 0.01, 5);
    t.suspensionStiffness = num(wheels, wk, "stiffness", 0.1, 1000);
    t.suspensionCompression = num(wheels, wk, "compression_damping", 0, 1000);
    t.suspensionDamping = num(wheels, wk, "relaxation_damping", 0, 1000);
    t.frictionSlip = num(wheels, wk, "friction_slip", 0.01, 100);
    t.rollInfluence = num(wheels, wk, "roll_influence", 0, 1);
    return t;
}

void ParseAddresses(const Reader &r, const json &root, Content &c) {
    const json &addr = r.At(root, "", "addresses");
    c.privacyPolicyUrl =
        r.String(r.At(addr, "addresses", "privacy_policy"), "addresses.privacy_policy");
    c.moreGamesUrl = r.String(r.At(addr, "addresses", "more_games"), "addresses.more_games");
    c.rateUsUrl = r.String(r.At(addr, "addresses", "rate_us"), "addresses.rate_us");
}

void ParseIntro(const Reader &r, const json &root, Content &c) {
    const json &intro = r.At(root, "", "intro");
    // 0 is refused and 10 itself is accepted.
    c.typingSpeed = r.Positive(r.At(intro, "intro", "typing_speed"), "intro.typing_speed", 10.0);
    const json &missions = r.NonEmptyList(r.At(intro, "intro", "missions"), "intro.missions");
    for (std::size_t i = 0; i < missions.size(); ++i)
        c.missions.push_back(r.String(missions[i], Reader::Item("intro.missions", i)));
}

// The garage's prices, then one vehicle per price and the harvester.
void ParseGarage(const Reader &r, const json &root, Content &c) {
    const json &garage = r.At(root, "", "garage");
    const json &vp =
        r.NonEmptyList(r.At(garage, "garage", "vehicle_prices"), "garage.vehicle_prices");
    for (std::size_t i = 0; i < vp.size(); ++i)
        c.vehiclePrices.push_back(Whole(r, vp[i], Reader::Item("garage.vehicle_prices", i), 0));

    const json &vehicles = r.At(root, "", "vehicles");
    const json &garageVehicles =
        r.NonEmptyList(r.At(vehicles, "vehicles", "garage"), "vehicles.garage");
    // Needs vehiclePrices filled already. Three prices with two vehicles fail here, before any
    // garage vehicle is parsed, so an index into one list is valid in the other.
    if (garageVehicles.size() != c.vehiclePrices.size())
        r.Fail("vehicles.garage", "must hold one vehicle per entry of garage.vehicle_prices");
    for (std::size_t i = 0; i < garageVehicles.size(); ++i)
        c.garageVehicles.push_back(
            ParseVehicle(r, garageVehicles[i], Reader::Item("vehicles.garage", i)));
    // The harvester needs the same keys and ranges as a garage vehicle but has no price, and it
    // stays outside garageVehicles and its count.
    c.harvester = ParseVehicle(r, r.At(vehicles, "vehicles", "harvester"), "vehicles.harvester");
}

void ParseFarmers(const Reader &r, const json &root, Content &c) {
    const json &farmers = r.At(root, "", "farmers");
    // Prices come first because each skin's texture list is checked against their count below.
    const json &fp = r.NonEmptyList(r.At(farmers, "farmers", "prices"), "farmers.prices");
    for (std::size_t i = 0; i < fp.size(); ++i)
        c.farmerPrices.push_back(Whole(r, fp[i], Reader::Item("farmers.prices", i), 0));
    const json &skins = r.NonEmptyList(r.At(farmers, "farmers", "skins"), "farmers.skins");
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string key = Reader::Item("farmers.skins", i);
        MaterialTextureSet set;
        set.materialIndex = Whole(r, r.At(skins[i], key, "material"), key + ".material", 0);
        const json &tex = r.NonEmptyList(r.At(skins[i], key, "textures"), key + ".textures");
        // The first set's texture count is the farmer count, so every set must cover it.
        if (tex.size() != c.farmerPrices.size())
            r.Fail(key + ".textures", "must hold one texture per entry of farmers.prices");
        for (std::size_t t = 0; t < tex.size(); ++t)
            set.textures.push_back(r.String(tex[t], Reader::Item(key + ".textures", t)));
        c.farmerSkins.push_back(std::move(set));
    }
}

void ParseStore(const Reader &r, const json &root, Content &c) {
    const json &store = r.At(root, "", "store");
    // Both counts start at 1, so 0 is refused.
    c.adsToRemoveAll =
        Whole(r, r.At(store, "store", "ads_to_remove_all"), "store.ads_to_remove_all", 1);
    c.adsToUnlockEverything = Whole(r, r.At(store, "store", "ads_to_unlock_everything"),
                                    "store.ads_to_unlock_everything", 1);
}

// The mediation key and unit ids, and the second network's ids.
void ParseAdUnits(const Reader &r, const json &ads, Content &c) {
    c.maxSdkKey = r.String(r.At(ads, "ads", "max_sdk_key"), "ads.max_sdk_key");
    const json &units = r.At(ads, "ads", "units");
    // Builds the message key from the same short name it looks up, so the two cannot drift apart.
    // The prefix is made a std::string because two char pointers cannot be added.
    auto unit = [&](const char *k) {
        return r.String(r.At(units, "ads.units", k), std::string("ads.units.") + k);
    };
    c.bannerUnit = unit("banner");
    c.banner2Unit = unit("banner2");
    c.mrecUnit = unit("mrec");
    c.interstitialUnit = unit("interstitial");
    c.rewardedUnit = unit("rewarded");
    c.appOpenUnit = unit("app_open");
    const json &second = r.At(ads, "ads", "second_network");
    auto id = [&](const char *k) {
        return r.String(r.At(second, "ads.second_network", k),
                        std::string("ads.second_network.") + k);
    };
    c.admobAppId = id("app_id");
    c.admobAppOpenUnit = id("app_open");
    c.admobInterstitialUnit = id("interstitial");
}

void ParseBanners(const Reader &r, const json &ads, Content &c) {
    const json &banners = r.At(ads, "ads", "banners");
    auto flag = [&](const char *k) {
        return r.Bool(r.At(banners, "ads.banners", k), std::string("ads.banners.") + k);
    };
    c.showBanners = flag("show");
    c.doubleBanner = flag("double");
    static const std::map<std::string, fw::BannerPosition> places{
        {"top_left", fw::BannerPosition::TopLeft},
        {"top_center", fw::BannerPosition::TopCenter},
        {"top_right", fw::BannerPosition::TopRight},
        {"centered", fw::BannerPosition::Centered},
        {"center_left", fw::BannerPosition::CenterLeft},
        {"center_right", fw::BannerPosition::CenterRight},
        {"bottom_left", fw::BannerPosition::BottomLeft},
        {"bottom_center", fw::BannerPosition::BottomCenter},
        {"bottom_right", fw::BannerPosition::BottomRight}};
    auto place = [&](const char *k) {
        return r.OneOf(r.At(banners, "ads.banners", k), std::string("ads.banners.") + k, places,
                       "must name a place: top_left, top_center, top_right, centered, "
                       "center_left, center_right, bottom_left, bottom_center or bottom_right");
    };
    // Both places are required and checked even when the flags above are false, so switching
    // banners on later cannot uncover a bad place name.
    c.bannerPosition = place("position");
    c.banner2Position = place("second_position");
}

// The names here come from the file, not from the code, so each is stored as written, with no
// check that anything reads it. An empty object is accepted and leaves both maps empty.
void ParseRemoteFallbacks(const Reader &r, const json &root, Content &c) {
    const json &fallbacks = r.Object(r.At(root, "", "remote_fallbacks"), "remote_fallbacks");
    for (const auto &[name, value] : fallbacks.items()) {
        const std::string key = "remote_fallbacks." + name;
        // The library does not count true as a number, so a value lands in one map at most. Among
        // numbers 0 passes, -1 fails the range, and 3.0 is held as floating point and falls to the
        // last branch.
        if (value.is_boolean())
            c.remoteBoolFallbacks[name] = value.get<bool>();
        else if (value.is_number_integer())
            c.remoteIntFallbacks[name] = Whole(r, value, key, 0);
        else
            r.Fail(key, "must be true, false or a whole number");
    }
}

} // namespace

Content Content::Parse(const std::string &text, const std::string &fileName) {
    json root;
    try {
        root = fw::ParseJsonText(text, fileName);
    } catch (const fw::JsonFileError &e) {
        throw ContentError(e.what());
    }
    try {
        // A ContentError thrown by the reader is not a json::exception, so it passes the handler
        // below with its message unchanged.
        return FromJson(root, fileName);
    } catch (const json::exception &e) {
        // The reader checks kinds before reading; this is the net under it.
        throw ContentError(fileName + ": " + fw::Printable(e.what()));
    }
}

// Called directly, it does not translate library exceptions; Parse adds that. The result holds
// copies, so `root` may go away once this returns.
Content Content::FromJson(const nlohmann::json &root, const std::string &fileName) {
    Reader r{fileName};
    // Checked here so that the message speaks of the file; the reader would complain about the
    // root under an empty key.
    if (!root.is_object())
        throw ContentError(fileName + ": must hold one JSON object");

    // A file with several faults names the first in this order.
    Content c;
    // Unknown root keys are not looked for: a misspelt "adresses" shows up as "addresses is
    // missing".
    ParseAddresses(r, root, c);
    ParseIntro(r, root, c);
    ParseGarage(r, root, c);
    ParseFarmers(r, root, c);
    ParseStore(r, root, c);
    const json &ads = r.At(root, "", "ads");
    ParseAdUnits(r, ads, c);
    ParseBanners(r, ads, c);
    ParseRemoteFallbacks(r, root, c);
    return c;
}

// The content file goes first because ParseLevels takes the vehicle count. The levels file is
// sought beside it: "data/content.json" leads to "data/levels.json". If either fails, the
// exception leaves and no partly filled Content is returned.
Content Content::Load(const std::filesystem::path &file) {
    Content c = Parse(ReadDataFile(file), file.string());
    const std::filesystem::path levels = file.parent_path() / LevelsFile;
    c.levels = ParseLevels(ReadDataFile(levels), levels.string(), c.vehiclePrices.size());
    return c;
}

std::filesystem::path Content::DefaultFile() {
    return fw::Paths::ContentDir() / "content.json";
}

} // namespace scenes
