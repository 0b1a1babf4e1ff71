#pragma once
// The designer's tunable values, read from data/content.json: level times and texts, prices,
// vehicle handling, the mission text, addresses, ad unit ids and the remote-configuration
// fallbacks. Scene builders only copy these into component fields, so a content change needs no
// code change.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Layout.h"
#include "Levels.h"
#include "menus/MaterialTextureSet.h"
#include "platform/ads/AdTypes.h"
#include "platform/vehicle/CarController.h"

namespace scenes {

// A content file that cannot be used. The text names the file and the key at fault.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One vehicle's build and handling: its chassis, engine, steering and wheels. The chassis box
// sits `bodyLift` above the body's origin, which is the centre of mass, so the mass rides low
// between the wheels.
struct VehicleTuning {
    float mass = 1.0f;            // kilograms
    glm::vec3 body{1.0f};         // chassis collider, full edge lengths in metres
    float bodyLift = 0.0f;        // chassis collider centre above the centre of mass
    float maxSpeed = 1.0f;        // km/h
    float maxReverseSpeed = 1.0f; // km/h
    float engineTorque = 0.0f;    // newton metres
    float gearRatio = 1.0f;
    fw::DriveType drive = fw::DriveType::RearWheel;
    float brakeForce = 0.0f;    // newtons, all wheels together
    float maxSteerAngle = 0.0f; // degrees
    float wheelRadius = 0.4f;
    float wheelbase = 2.6f;
    float trackWidth = 1.6f;
    float wheelHeight = 0.0f; // suspension mounts above the centre of mass
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 25.0f;
    float suspensionCompression = 4.4f;
    float suspensionDamping = 2.3f;
    float frictionSlip = 1.0f;
    float rollInfluence = 0.1f;
};

struct Content {
    std::string privacyPolicyUrl;
    std::string moreGamesUrl;
    std::string rateUsUrl;

    float typingSpeed = 0.05f;
    std::vector<std::string> missions;

    std::vector<int> vehiclePrices;            // garage order; its length is the vehicle count
    std::vector<VehicleTuning> garageVehicles; // one per entry of vehiclePrices
    VehicleTuning harvester;
    std::vector<int> farmerPrices;
    std::vector<MaterialTextureSet> farmerSkins;

    std::vector<LevelContent> levels; // from levels.json; its length is the level count

    int adsToRemoveAll = 0;
    int adsToUnlockEverything = 0;

    std::string maxSdkKey;
    std::string bannerUnit, banner2Unit, mrecUnit, interstitialUnit, rewardedUnit, appOpenUnit;
    std::string admobAppId, admobAppOpenUnit, admobInterstitialUnit;
    // Banners: shown as they load when showBanners is set, the second strip set up only when
    // doubleBanner is; each at its place on screen.
    bool showBanners = false;
    bool doubleBanner = false;
    fw::BannerPosition bannerPosition = fw::BannerPosition::TopCenter;
    fw::BannerPosition banner2Position = fw::BannerPosition::TopCenter;

    // Field name of RemoteConfigurationSetting -> its scene value.
    std::map<std::string, bool> remoteBoolFallbacks;
    std::map<std::string, int> remoteIntFallbacks;

    // Where the screens' elements sit (data/layout.json, read beside this file).
    Layout layout;

    // Throws ContentError naming the key (as "a.b[2].c") that is missing or of the wrong kind.
    // Load reads `file` and the levels file (LevelsFile) beside it.
    static Content Load(const std::filesystem::path &file);
    // The content file alone: `levels` stays empty.
    static Content Parse(const std::string &text, const std::string &fileName);
    static Content FromJson(const nlohmann::json &root, const std::string &fileName);
    // Paths::ContentDir()/content.json.
    static std::filesystem::path DefaultFile();
    static constexpr const char *LevelsFile = "levels.json";
};

} // namespace scenes
