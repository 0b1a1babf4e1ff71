#pragma once
// The designer's tunable values, read from data/content.json: level times and texts, prices,
// the mission text, addresses, ad unit ids and the remote-configuration fallbacks. Scene
// builders only copy these into component fields, so a content change needs no code change.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Layout.h"
#include "menus/MaterialTextureSet.h"

namespace scenes {

// A content file that cannot be used. The text names the file and the key at fault.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelContent {
    float time = 0.0f; // seconds
    std::string instructions;
};

struct Content {
    std::string privacyPolicyUrl;
    std::string moreGamesUrl;
    std::string rateUsUrl;

    float typingSpeed = 0.05f;
    std::vector<std::string> missions;

    std::vector<int> vehiclePrices; // garage order; its length is the vehicle count
    std::vector<int> farmerPrices;
    std::vector<MaterialTextureSet> farmerSkins;

    std::vector<LevelContent> levels; // its length is the level count

    int adsToRemoveAll = 0;
    int adsToUnlockEverything = 0;

    std::string maxSdkKey;
    std::string bannerUnit, banner2Unit, mrecUnit, interstitialUnit, rewardedUnit, appOpenUnit;
    std::string admobAppId, admobAppOpenUnit, admobInterstitialUnit;

    // Field name of RemoteConfigurationSetting -> its scene value.
    std::map<std::string, bool> remoteBoolFallbacks;
    std::map<std::string, int> remoteIntFallbacks;

    // Where the screens' elements sit (data/layout.json, read beside this file).
    Layout layout;

    // Throws ContentError naming the key (as "a.b[2].c") that is missing or of the wrong kind.
    static Content Load(const std::filesystem::path &file);
    static Content Parse(const std::string &text, const std::string &fileName);
    // Paths::ContentDir()/content.json.
    static std::filesystem::path DefaultFile();
};

} // namespace scenes
