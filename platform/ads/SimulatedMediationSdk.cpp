/*
 * Simulates a mediation network on the main thread with one timeline: calls change state at once,
 * and each event is raised from timeline work, after the call that caused it has returned. Load
 * state is kept per ad unit id in `units_`; a filled load makes a unit ready, and showing it full
 * screen spends it. Banners and MRECs share CreateView and SetViewVisible, while the other three
 * formats share ShowFullScreen. What is on screen lives in AdScreen, whose stored callbacks lead
 * back into this object. The configuration is read when each decision is made, so a change affects
 * later decisions only.
 */
#include "SimulatedMediationSdk.h"

#include <cmath>

#include "AdScreen.h"
#include "SimSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace fw {

std::string MediationErrorCodeName(MediationErrorCode code) {
    switch (code) {
    case MediationErrorCode::Unspecified:
        return "Unspecified";
    case MediationErrorCode::NoFill:
        return "NoFill";
    case MediationErrorCode::AdLoadFailed:
        return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed:
        return "AdDisplayFailed";
    case MediationErrorCode::NetworkError:
        return "NetworkError";
    case MediationErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case MediationErrorCode::NoNetwork:
        return "NoNetwork";
    case MediationErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case MediationErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    case MediationErrorCode::InvalidAdUnitId:
        return "InvalidAdUnitId";
    }
    // The configured error codes may be integers that match no enumerator; those come out as their
    // digits instead of a name.
    return std::to_string(static_cast<int>(code));
}

// These labels fill AdInfo.AdFormat. A value outside the enum gives "UNKNOWN" here, whereas
// EventsOf throws for it.
std::string MediationFormatLabel(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::MRec:
        return "MREC";
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::AppOpen:
        return "APPOPEN";
    }
    return "UNKNOWN";
}

// Returns a reference to the event set itself, so what is raised through it reaches the handlers
// subscribed on that format's member.
MediationEvents &MediationSdk::EventsOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return Banner;
    case AdFormat::MRec:
        return MRec;
    case AdFormat::Interstitial:
        return Interstitial;
    case AdFormat::Rewarded:
        return Rewarded;
    case AdFormat::AppOpen:
        return AppOpen;
    }
    throw std::invalid_argument("unknown ad format");
}

MediationSimConfig MediationSimConfig::FromSettings(const Settings &s, std::string_view section) {
    using sim::Key;
    sim::RejectUnknownKeys(s, section,
                           {"init_latency", "load_latency", "fill", "revenue", "load_error",
                            "display_error", "network_name", "ending", "show_seconds"});
    MediationSimConfig c;
    c.initLatency = s.Number(Key(section, "init_latency"), 0, 3600);
    c.loadLatency = s.Number(Key(section, "load_latency"), 0, 3600);
    const auto all = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded,
                      AdFormat::AppOpen};
    // `fill` and `revenue` take one number for all five formats or an object by format; formats
    // left out of an object keep the defaults of MediationSimConfig.
    sim::ReadPerFormat(s, Key(section, "fill"), all, 0, 1, c.fill);
    sim::ReadPerFormat(s, Key(section, "revenue"), all, 0, 1000, c.revenue);
    // Kept as a plain int and cast to the enum only when an error is raised, so scripts can
    // simulate codes the enum does not list.
    c.loadErrorCode = static_cast<int>(s.Int(Key(section, "load_error"), -1000000, 1000000));
    c.displayErrorCode = static_cast<int>(s.Int(Key(section, "display_error"), -1000000, 1000000));
    c.networkName = s.String(Key(section, "network_name"));
    c.ending = sim::ReadEnding(s, Key(section, "ending"));
    c.showSeconds = s.Number(Key(section, "show_seconds"), 0, 3600);
    return c;
}

SimulatedMediationSdk::SimulatedMediationSdk(MediationSimConfig config)
    : config_(std::move(config)) {}

SimulatedMediationSdk::~SimulatedMediationSdk() {
    // Views and shown ads on the AdScreen hold callbacks that capture this object, so they have to
    // go before it does.
    AdScreen::RemoveOwner(this);
}

void SimulatedMediationSdk::InitializeSdk() {
    if (sdkKey_.empty())
        Log::Warning("Mediation SDK: initialising without an SDK key");
    // A missing key only warns; initialisation still completes. Each call schedules its own
    // completion event, and IsInitialized stays false until the first one is due.
    timeline_.After(config_.initLatency, [this] {
        initialized_ = true;
        OnSdkInitializedEvent.Raise(SdkConfiguration{});
    });
}

SimulatedMediationSdk::Unit &SimulatedMediationSdk::UnitOf(AdFormat format,
                                                           const std::string &adUnitId) {
    // Creates the unit on first use and sets its format to that of the latest call, so an id
    // reused for another format changes format but keeps its flags and its request count.
    Unit &u = units_[adUnitId];
    u.format = format;
    return u;
}

// Unlike UnitOf this never adds an entry, so asking about an unknown id leaves `units_` unchanged.
const SimulatedMediationSdk::Unit *SimulatedMediationSdk::FindUnit(const std::string &id) const {
    auto it = units_.find(id);
    return it == units_.end() ? nullptr : &it->second;
}

// Creating a banner or an MREC counts as a request too, because CreateView calls Load. An id never
// loaded gives 0.
int SimulatedMediationSdk::LoadRequests(const std::string &adUnitId) const {
    const Unit *u = FindUnit(adUnitId);
    return u ? u->requests : 0;
}

// Reads network name and revenue at the time of the call. A full-screen show takes this snapshot
// once and reuses it for its events; a view takes a new one for each event.
AdInfo SimulatedMediationSdk::InfoFor(AdFormat format, const std::string &adUnitId) const {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = MediationFormatLabel(format);
    info.NetworkName = config_.networkName;
    info.Revenue = config_.revenue[static_cast<std::size_t>(format)];
    return info;
}

bool SimulatedMediationSdk::NextLoadFills(AdFormat format) {
    // Spreads the fills evenly: with 0.25, loads 4, 8, 12... fill.
    const double fill = config_.fill[static_cast<std::size_t>(format)];
    long long &n = loadsDecided_[static_cast<std::size_t>(format)];
    // The 1e-9 absorbs rounding. With a fill of 0.29, 100 * 0.29 comes out just below 29, and
    // without the margin load 100 would miss the fill it is due.
    const bool fills = std::floor((n + 1) * fill + 1e-9) > std::floor(n * fill + 1e-9);
    ++n;
    return fills;
}

void SimulatedMediationSdk::Load(AdFormat format, const std::string &adUnitId) {
    Unit &u = UnitOf(format, adUnitId);
    ++u.requests;
    // Two requests 0.3 s apart give one event, timed from the first, while `requests` goes up by
    // 2.
    if (u.loading)
        return; // the load in flight answers for both
    u.loading = true;
    timeline_.After(config_.loadLatency, [this, format, adUnitId] {
        Unit &unit = UnitOf(format, adUnitId);
        // Cleared before any event is raised, so that a handler may call Load again at once and
        // get a new load.
        unit.loading = false;
        MediationEvents &events = EventsOf(format);
        ErrorInfo error;
        // Checked when the latency ends, not when the load was asked for. An offline load does not
        // advance the fill count and leaves an ad that was already ready in place.
        if (Application::internetReachability() == NetworkReachability::NotReachable) {
            error.Code = MediationErrorCode::NoNetwork;
        } else if (unit.ready || NextLoadFills(format)) {
            unit.ready = true;
            bool showing = false;
            if (AdView *view = AdScreen::FindView(this, adUnitId)) {
                // Worked out before `loaded` is set. A view shown while its load was still running
                // first appears now and earns its impression here; a later reload finds `loaded`
                // true and earns none.
                showing = view->visible && !view->loaded;
                view->loaded = true;
            }
            // Raised before the impression is scheduled, so the revenue event follows the loaded
            // event on a later tick.
            events.OnAdLoadedEvent.Raise(adUnitId, InfoFor(format, adUnitId));
            if (showing)
                Impression(format, adUnitId);
            return;
        } else {
            error.Code = static_cast<MediationErrorCode>(config_.loadErrorCode);
        }
        error.Message = "Simulated load failure: " + error.CodeName();
        events.OnAdLoadFailedEvent.Raise(adUnitId, error);
    });
}

void SimulatedMediationSdk::Impression(AdFormat format, const std::string &adUnitId) {
    // A delay of 0 means the next tick: the caller finishes first, and work scheduled during a
    // tick waits for the following frame.
    timeline_.After(0, [this, format, adUnitId] {
        EventsOf(format).OnAdRevenuePaidEvent.Raise(adUnitId, InfoFor(format, adUnitId));
    });
}

// ---- views ----------------------------------------------------------------------------------

void SimulatedMediationSdk::CreateView(AdFormat format, const std::string &adUnitId,
                                       AdViewPosition position) {
    AdView &view = AdScreen::View(this, adUnitId, format);
    // Creating a view again starts it afresh: hidden, not loaded, and at the new position.
    view.position = position;
    view.visible = false;
    view.loaded = false;
    // Goes through the timeline so that the click handler does not run inside the AdScreen's own
    // call.
    view.click = [this, format, adUnitId] {
        timeline_.After(0, [this, format, adUnitId] {
            EventsOf(format).OnAdClickedEvent.Raise(adUnitId, InfoFor(format, adUnitId));
        });
    };
    // Without this a recreated view would count as ready and its load would succeed without a fill
    // decision. If a load is already in flight, Load joins it and its result goes to the new view.
    UnitOf(format, adUnitId).ready = false;
    Load(format, adUnitId);
}

void SimulatedMediationSdk::SetViewVisible(const std::string &adUnitId, bool visible) {
    AdView *view = AdScreen::FindView(this, adUnitId);
    if (!view)
        return; // as the real SDK: showing or hiding a view never created does nothing
    // Only a change from off screen to on screen earns an impression, so calling show twice pays
    // once. A view shown before its load has finished gets its impression from Load instead.
    const bool wasOnScreen = view->OnScreen();
    view->visible = visible;
    if (!wasOnScreen && view->OnScreen())
        Impression(view->format, adUnitId);
}

void SimulatedMediationSdk::CreateBanner(const std::string &adUnitId, BannerPosition position) {
    CreateView(AdFormat::Banner, adUnitId, ToViewPosition(position));
}

void SimulatedMediationSdk::SetBannerExtraParameter(const std::string &adUnitId,
                                                    const std::string &key,
                                                    const std::string &value) {
    // Setters act only on a view that exists. Values given before CreateBanner are dropped, not
    // kept for later.
    if (AdView *view = AdScreen::FindView(this, adUnitId))
        view->extraParameters[key] = value;
}

void SimulatedMediationSdk::SetBannerBackgroundColor(const std::string &adUnitId, Color color) {
    if (AdView *view = AdScreen::FindView(this, adUnitId))
        view->background = color;
}

void SimulatedMediationSdk::SetBannerWidth(const std::string &adUnitId, float width) {
    if (AdView *view = AdScreen::FindView(this, adUnitId))
        view->width = width;
}

void SimulatedMediationSdk::ShowBanner(const std::string &adUnitId) {
    SetViewVisible(adUnitId, true);
}
void SimulatedMediationSdk::HideBanner(const std::string &adUnitId) {
    SetViewVisible(adUnitId, false);
}

void SimulatedMediationSdk::UpdateBannerPosition(const std::string &adUnitId,
                                                 BannerPosition position) {
    if (AdView *view = AdScreen::FindView(this, adUnitId))
        view->position = ToViewPosition(position);
}

void SimulatedMediationSdk::CreateMRec(const std::string &adUnitId, AdViewPosition position) {
    CreateView(AdFormat::MRec, adUnitId, position);
}
void SimulatedMediationSdk::ShowMRec(const std::string &adUnitId) {
    SetViewVisible(adUnitId, true);
}
void SimulatedMediationSdk::HideMRec(const std::string &adUnitId) {
    SetViewVisible(adUnitId, false);
}
void SimulatedMediationSdk::UpdateMRecPosition(const std::string &adUnitId,
                                               AdViewPosition position) {
    if (AdView *view = AdScreen::FindView(this, adUnitId))
        view->position = position;
}

// ---- full-screen formats --------------------------------------------------------------------

void SimulatedMediationSdk::LoadInterstitial(const std::string &id) {
    Load(AdFormat::Interstitial, id);
}
void SimulatedMediationSdk::LoadRewardedAd(const std::string &id) {
    Load(AdFormat::Rewarded, id);
}
void SimulatedMediationSdk::LoadAppOpenAd(const std::string &id) {
    Load(AdFormat::AppOpen, id);
}

bool SimulatedMediationSdk::IsInterstitialReady(const std::string &id) const {
    const Unit *u = FindUnit(id);
    // The format is compared as well, so an id loaded as a rewarded ad does not pass for a ready
    // interstitial.
    return u && u->format == AdFormat::Interstitial && u->ready;
}
bool SimulatedMediationSdk::IsRewardedAdReady(const std::string &id) const {
    const Unit *u = FindUnit(id);
    return u && u->format == AdFormat::Rewarded && u->ready;
}
bool SimulatedMediationSdk::IsAppOpenAdReady(const std::string &id) const {
    const Unit *u = FindUnit(id);
    return u && u->format == AdFormat::AppOpen && u->ready;
}

void SimulatedMediationSdk::ShowInterstitial(const std::string &id, const std::string &placement,
                                             const std::string &) {
    // The placement travels in the AdInfo of the show's events; the custom data is not used by the
    // simulation.
    ShowFullScreen(AdFormat::Interstitial, id, placement);
}
void SimulatedMediationSdk::ShowRewardedAd(const std::string &id, const std::string &placement,
                                           const std::string &) {
    ShowFullScreen(AdFormat::Rewarded, id, placement);
}
void SimulatedMediationSdk::ShowAppOpenAd(const std::string &id, const std::string &placement,
                                          const std::string &) {
    ShowFullScreen(AdFormat::AppOpen, id, placement);
}

void SimulatedMediationSdk::DisplayFailed(AdFormat format, const std::string &adUnitId,
                                          MediationErrorCode code, const std::string &message) {
    ErrorInfo error{code, message};
    AdInfo info = InfoFor(format, adUnitId);
    // The error and info are captured by value because they are delivered on a later tick, when
    // the arguments of the failed show are gone.
    timeline_.After(0, [this, format, adUnitId, error, info] {
        EventsOf(format).OnAdDisplayFailedEvent.Raise(adUnitId, error, info);
    });
}

void SimulatedMediationSdk::ShowFullScreen(AdFormat format, const std::string &adUnitId,
                                           const std::string &placement) {
    // Tested before the unit is touched, so an ad refused here stays ready for a later attempt.
    // The AdScreen is asked as well because `showingId_` may name an ad that has since left the
    // screen. Only this SDK's own ad blocks the show.
    if (showingId_ && AdScreen::IsShown(showingId_))
        return DisplayFailed(format, adUnitId, MediationErrorCode::FullscreenAdAlreadyShowing,
                             "Another ad is already showing");
    // Looked up with find and not UnitOf, since a show must neither create a unit nor change its
    // format.
    auto it = units_.find(adUnitId);
    if (it == units_.end() || it->second.format != format || !it->second.ready)
        return DisplayFailed(format, adUnitId, MediationErrorCode::FullscreenAdNotReady,
                             "The ad is not ready");
    it->second.ready = false; // a shown ad is spent
    // Comes after the ad is spent, so a simulated display failure also calls for a new load before
    // the next show.
    if (config_.ending == ShowEnding::Fails)
        return DisplayFailed(format, adUnitId,
                             static_cast<MediationErrorCode>(config_.displayErrorCode),
                             "Simulated display failure");

    AdInfo info = InfoFor(format, adUnitId);
    info.Placement = placement;
    // Shared by the reward callback and the timed ending, so whichever comes first gives the
    // reward and the other finds the flag set.
    auto rewarded = std::make_shared<bool>(false); // one reward per show
    // The close callback is built before AdScreen::Show returns the id. It reads the id through
    // this shared cell, which is filled right after the call.
    auto screenIdOf = std::make_shared<std::uint64_t>(0);
    ShownAd ad;
    ad.network = AdNetwork::Mediation;
    ad.format = format;
    ad.adUnitId = adUnitId;
    ad.owner = this;
    ad.close = [this, format, info, screenIdOf] { CloseFullScreen(*screenIdOf, format, info); };
    ad.click = [this, format, info] {
        timeline_.After(0, [this, format, info] {
            EventsOf(format).OnAdClickedEvent.Raise(info.AdUnitIdentifier, info);
        });
    };
    // Only rewarded ads get a reward callback; for the other formats it keeps its default.
    if (format == AdFormat::Rewarded)
        ad.reward = [this, info, rewarded] {
            if (*rewarded)
                return;
            *rewarded = true;
            // Queued like the hidden event, so a reward taken just before closing is still
            // delivered ahead of it: items due at the same time run in the order they were added.
            timeline_.After(0, [this, info] {
                Rewarded.OnAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, Reward{"coins", 1},
                                                       info);
            });
        };
    const std::uint64_t screenId = AdScreen::Show(std::move(ad));
    *screenIdOf = screenId;
    showingId_ = screenId;
    ScheduleShown(format, info, screenId, rewarded);
}

void SimulatedMediationSdk::ScheduleShown(AdFormat format, const AdInfo &info,
                                          std::uint64_t screenId,
                                          const std::shared_ptr<bool> &rewarded) {
    // Scheduled ahead of the ending. Even with `show_seconds` at 0 the displayed and revenue
    // events therefore come before the reward and the close.
    timeline_.After(0, [this, format, info] {
        MediationEvents &events = EventsOf(format);
        events.OnAdDisplayedEvent.Raise(info.AdUnitIdentifier, info);
        events.OnAdRevenuePaidEvent.Raise(info.AdUnitIdentifier, info);
    });
    // The ending is fixed at this point; changing the setting while the ad is up does not affect
    // it. With Stays nothing is scheduled and the ad waits for the player.
    if (config_.ending == ShowEnding::Closes || config_.ending == ShowEnding::Completes) {
        const bool complete = config_.ending == ShowEnding::Completes;
        // With Completes and 5 seconds, an ad shown at time 10 is rewarded and taken down on the
        // first tick at or after 15, and its hidden event follows one tick later.
        timeline_.After(config_.showSeconds, [this, format, info, screenId, complete, rewarded] {
            if (!AdScreen::IsShown(screenId))
                return; // the player closed it first
            // The flag is read when the ad ends, not when it was shown, so a reward the player
            // already took is not given twice.
            if (complete && format == AdFormat::Rewarded && !*rewarded) {
                *rewarded = true;
                Rewarded.OnAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, Reward{"coins", 1},
                                                       info);
            }
            CloseFullScreen(screenId, format, info);
        });
    }
}

void SimulatedMediationSdk::CloseFullScreen(std::uint64_t screenId, AdFormat format,
                                            const AdInfo &info) {
    AdScreen::Remove(screenId);
    // Cleared only if it still names this ad, so closing an older one cannot release the slot of a
    // newer one.
    if (showingId_ == screenId)
        showingId_ = 0;
    timeline_.After(0, [this, format, info] {
        EventsOf(format).OnAdHiddenEvent.Raise(info.AdUnitIdentifier, info);
    });
}

} // namespace fw
