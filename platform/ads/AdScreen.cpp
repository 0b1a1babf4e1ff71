/*
 * Keeps one process-wide record of the ads on display: full-screen ads in the order they were
 * shown, and banner and MREC views. Whoever shows an ad supplies its callbacks, and Close, Click
 * and Reward only run the top ad's callback; the ad leaves the list through Remove, RemoveOwner or
 * Clear. Pointers and references handed out point into the two vectors, so they hold only until
 * the list changes.
 */
#include "AdScreen.h"

#include "platform/engine/ProcessState.h"
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace fw {

namespace {
struct ScreenState {
    std::vector<ShownAd> fullScreen;
    std::vector<AdView> views;
    std::uint64_t nextId = 1;
};
// The state is built on first use, so static initialisers elsewhere can call in whatever order
// they run.
ScreenState &S() {
    static ScreenState s;
    return s;
}

std::string Describe(const ShownAd &ad) {
    return std::string(AdFormatName(ad.format)) + " (" + std::string(AdNetworkName(ad.network)) +
           ", " + ad.adUnitId + ")";
}

// Runs an action of the top ad on a copy: the action may change the list.
std::string Act(std::function<void()> ShownAd::*action, const char *verb, const char *done) {
    const ShownAd *top = AdScreen::Top();
    if (!top)
        return std::string("no full-screen ad is on screen to ") + verb;
    std::function<void()> fn = (*top).*action;
    if (!fn)
        return "the ad on screen, " + Describe(*top) + ", cannot be " + done;
    // The action may remove the ad, leaving `top` dangling, so `top` is not read after this call.
    fn();
    return {};
}
} // namespace

std::uint64_t AdScreen::Show(ShownAd ad) {
    // Ids start at 1, so the default 0 of a ShownAd never matches a shown ad. Clear starts the
    // count again.
    ad.id = S().nextId++;
    ad.shownAt = Time::unscaledTime;
    S().fullScreen.push_back(std::move(ad));
    return S().fullScreen.back().id;
}

void AdScreen::Remove(std::uint64_t id) {
    // An id that is no longer listed matches nothing, so removing an ad twice is harmless.
    std::erase_if(S().fullScreen, [id](const ShownAd &a) { return a.id == id; });
}

bool AdScreen::IsShown(std::uint64_t id) {
    return std::any_of(S().fullScreen.begin(), S().fullScreen.end(),
                       [id](const ShownAd &a) { return a.id == id; });
}

const ShownAd *AdScreen::Top() {
    return S().fullScreen.empty() ? nullptr : &S().fullScreen.back();
}
float AdScreen::Length(const ShownAd &ad) {
    // A rewarded ad with length 7.5 runs 7.5 s; with 0 or a negative length it falls through to 15
    // s.
    if (ad.length > 0.0f)
        return ad.length;
    switch (ad.format) {
    case AdFormat::Rewarded:
        return 15.0f;
    case AdFormat::AppOpen:
        return 3.0f;
    default:
        return 5.0f;
    }
}

double AdScreen::Elapsed(const ShownAd &ad) {
    return Time::unscaledTime - ad.shownAt;
}

const std::vector<ShownAd> &AdScreen::FullScreen() {
    return S().fullScreen;
}

std::string AdScreen::Close() {
    return Act(&ShownAd::close, "close", "closed");
}
std::string AdScreen::Click() {
    return Act(&ShownAd::click, "click", "clicked");
}
std::string AdScreen::Reward() {
    const ShownAd *top = Top();
    // Tested before Act so that an ad without a reward gets its own message; an empty screen is
    // left to Act.
    if (top && !top->reward)
        return "the ad on screen, " + Describe(*top) + ", grants no reward";
    return Act(&ShownAd::reward, "reward", "rewarded");
}

AdView &AdScreen::View(const void *owner, const std::string &adUnitId, AdFormat format) {
    // A second call for the same owner and unit id changes only the format; position, visibility
    // and click handler stay as they were.
    if (AdView *v = FindView(owner, adUnitId)) {
        v->format = format;
        return *v;
    }
    AdView v;
    v.owner = owner;
    v.adUnitId = adUnitId;
    v.format = format;
    S().views.push_back(std::move(v));
    return S().views.back();
}

AdView *AdScreen::FindView(const void *owner, const std::string &adUnitId) {
    for (auto &v : S().views)
        if (v.owner == owner && v.adUnitId == adUnitId)
            return &v;
    return nullptr;
}

const std::vector<AdView> &AdScreen::Views() {
    return S().views;
}

std::string AdScreen::ClickView(AdFormat format) {
    for (auto &v : S().views)
        if (v.format == format && v.OnScreen() && v.click) {
            // Copied because the handler may add or remove views, which could destroy the function
            // while it runs.
            auto fn = v.click;
            fn();
            return {};
        }
    return "no " + std::string(AdFormatName(format)) + " is on screen to click";
}

void AdScreen::RemoveOwner(const void *owner) {
    std::erase_if(S().fullScreen, [owner](const ShownAd &a) { return a.owner == owner; });
    std::erase_if(S().views, [owner](const AdView &v) { return v.owner == owner; });
}

void AdScreen::Clear() {
    S() = {};
}

namespace {
const ProcessReset resetStatics([] { AdScreen::Clear(); });
} // namespace

} // namespace fw
