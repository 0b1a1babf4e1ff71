#pragma once
// What the simulated networks put on the player's screen: the full-screen ads that are up (the
// last one shown is on top) and the banner and MREC views with their visibility and place.
// The script runner and the window read it and act on it as the player would. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AdTypes.h"
#include "platform/engine/Color.h"

namespace fw {

struct ShownAd {
    std::uint64_t id = 0; // given by AdScreen::Show
    AdNetwork network = AdNetwork::Mediation;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    const void *owner = nullptr; // the SDK that showed it
    // Seconds of real time the ad runs before the player may close it (0: the format's usual
    // length, see AdScreen::Length), and when it went up (set by AdScreen::Show).
    float length = 0.0f;
    double shownAt = 0.0;
    // The player's actions; close takes the ad off the screen. No reward action: the format
    // grants none.
    std::function<void()> close, click, reward;
};

struct AdView {
    const void *owner = nullptr;
    AdFormat format = AdFormat::Banner; // Banner or MRec
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::TopCenter;
    bool visible = false; // asked to show
    bool loaded = false;  // has an ad to show
    std::optional<float> width;
    std::optional<Color> background;
    std::map<std::string, std::string> extraParameters;
    std::function<void()> click;
    bool OnScreen() const { return visible && loaded; }
};

class AdScreen {
public:
    // Full-screen ads.
    static std::uint64_t Show(ShownAd ad); // puts it on top, returns its id
    static void Remove(std::uint64_t id);
    static bool IsShown(std::uint64_t id);
    static const ShownAd *Top();
    // How long `ad` runs before it can be closed; its real time on screen so far.
    static float Length(const ShownAd &ad);
    static double Elapsed(const ShownAd &ad);
    static const std::vector<ShownAd> &FullScreen();
    // The player's actions on the top ad; each returns a failure message, or empty.
    static std::string Close();
    static std::string Click();
    static std::string Reward();

    // Views, keyed by owner and ad unit id.
    static AdView &View(const void *owner, const std::string &adUnitId, AdFormat format);
    static AdView *FindView(const void *owner, const std::string &adUnitId);
    static const std::vector<AdView> &Views();
    // Clicks the first view of `format` that is on screen.
    static std::string ClickView(AdFormat format);

    // Drops everything an SDK put up (its destructor calls this).
    static void RemoveOwner(const void *owner);
    // Nothing on screen, as at start.
    static void Clear();
};

} // namespace fw
