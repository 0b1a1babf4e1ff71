/*
 * Simulates a second ad network whose callbacks arrive on a thread of its own. Loads, latencies,
 * fill and the AdScreen are handled on the main thread through a timeline, and finished results
 * pass through a locked queue to one worker that runs the game's callbacks in order. The SDK
 * object and its ads share a Core that holds all of this, so an ad can outlive the SDK. Shutdown
 * has to run first when the SDK goes, because it stops the worker and releases the pending work
 * that keeps the Core alive.
 */
#include "SimulatedSecondNetworkSdk.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "AdScreen.h"
#include "SimSettings.h"
#include "SimTimeline.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"

namespace fw {

SecondNetworkSimConfig SecondNetworkSimConfig::FromSettings(const Settings &s,
                                                            std::string_view section) {
    using sim::Key;
    sim::RejectUnknownKeys(s, section,
                           {"init_latency", "load_latency", "adapters", "fill", "load_error",
                            "currency", "paid_micros", "ending", "show_seconds"});
    SecondNetworkSimConfig c;
    c.initLatency = s.Number(Key(section, "init_latency"), 0, 3600);
    c.loadLatency = s.Number(Key(section, "load_latency"), 0, 3600);

    const std::string adapters = Key(section, "adapters");
    for (const auto &name : s.Keys(adapters)) {
        // Adapter names are free, since they are read from the settings, but the keys inside each
        // adapter are checked. A name "X" gives keys such as "ads.second_network.adapters.X.state"
        // when the section is "ads.second_network".
        const std::string k = adapters + "." + name;
        sim::RejectUnknownKeys(s, k, {"state", "description", "latency"});
        AdapterStatus st;
        st.InitializationState = s.OneOf(k + ".state", {"ready", "not_ready"}) == "ready"
                                     ? AdapterState::Ready
                                     : AdapterState::NotReady;
        st.Description = s.String(k + ".description");
        st.Latency = static_cast<int>(s.Int(k + ".latency", 0, 600000));
        c.adapters.emplace_back(name, st);
    }

    // Only these two formats can be named here; another one, such as a banner, is rejected by
    // ReadPerFormat.
    const auto formats = {AdFormat::Interstitial, AdFormat::AppOpen};
    sim::ReadPerFormat(s, Key(section, "fill"), formats, 0.0, 1.0, c.fill);
    const std::string err = Key(section, "load_error");
    // A null `load_error` is a valid setting: a load that does not fill then reports neither an ad
    // nor an error.
    if (s.At(err).is_null()) {
        c.loadError.reset();
    } else {
        sim::RejectUnknownKeys(s, err, {"code", "message"});
        c.loadError = LoadAdError(static_cast<int>(s.Int(err + ".code", 0, 1000000)),
                                  s.String(err + ".message"));
    }
    c.currency = s.String(Key(section, "currency"));
    if (c.currency.size() != 3)
        Settings::Fail(Key(section, "currency"), "must be a three-letter currency code");
    // The amounts are stored as 64-bit integers, so the integer overload reads them and no
    // rounding takes place.
    sim::ReadPerFormat(s, Key(section, "paid_micros"), formats, std::int64_t{0},
                       std::int64_t{1'000'000'000'000}, c.paidMicros);
    c.ending = sim::ReadEnding(s, Key(section, "ending"));
    c.showSeconds = s.Number(Key(section, "show_seconds"), 0, 3600);
    return c;
}

// ---- the shared core: timeline on the main thread, delivery on the worker ------------------

struct SimulatedSecondNetworkSdk::Core {
    // The thread starts in the constructor body, when the mutex, the queue and the other members
    // it uses have been built.
    explicit Core(SecondNetworkSimConfig c) : config(std::move(c)) {
        worker = std::thread([this] { Run(); });
    }
    ~Core() { Shutdown(); }

    bool Stopped() {
        std::lock_guard lock(mutex);
        return stop;
    }

    // Main thread: `work` runs on the worker at the first frame `seconds` from now.
    void Deliver(double seconds, std::function<void()> work) {
        if (Stopped())
            return; // the SDK is gone; so is its thread
        // The lambda is mutable so that the stored work can be moved on to the queue; a const
        // capture would be copied.
        timeline.After(seconds,
                       [this, work = std::move(work)]() mutable { ToWorker(std::move(work)); });
    }

    // The main thread goes on with its frame while the worker delivers; a headless engine waits
    // for the job before its next frame, when the game's hand-offs run.
    void ToWorker(std::function<void()> work) {
        std::lock_guard lock(mutex);
        if (stop)
            return;
        // The PendingJob is made when the job is queued, not when the worker takes it, so time
        // spent waiting in the queue counts as pending too.
        queue.push_back({std::move(work), PendingJob()});
        wake.notify_one();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // Testing the condition under the lock covers both a job queued before the wait began
            // and a wake-up without cause.
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            // Tested before the queue, so jobs still waiting at shutdown are not run.
            if (stop)
                return;
            Job job = std::move(queue.front());
            queue.pop_front();
            // The callback runs without the lock, so the main thread can go on queueing meanwhile.
            // With a single worker, the next job starts only after this one has finished.
            lock.unlock();
            Engine::Guard("second ad network callback", job.work);
            job.work = nullptr; // release what it holds before the job counts as done
            job.pending.Done();
            lock.lock();
        }
    }

    void Shutdown() {
        // Takes over the undelivered jobs so that they are destroyed when this function returns,
        // outside the lock: releasing what they capture may run other destructors.
        std::deque<Job> dropped;
        {
            std::lock_guard lock(mutex);
            // Makes a second call harmless; the destructor calls Shutdown again after the SDK has
            // already done so.
            if (stop)
                return;
            stop = true;
            dropped.swap(queue);
            wake.notify_all();
        }
        // The join waits for a callback in progress. The lock must be released by now, because the
        // worker needs it to see `stop`.
        if (worker.joinable())
            worker.join();
        // Pending work holds ads, and ads hold this core: drop it to end the cycle.
        timeline.Clear();
        AdScreen::RemoveOwner(this);
    }

    bool NextLoadFills(AdFormat format) {
        const double fill = config.fill[static_cast<std::size_t>(format)];
        long long &n = loadsDecided[static_cast<std::size_t>(format)];
        // With a fill of 0.4, loads 3, 5, 8 and 10 of the first ten fill: the whole part of n *
        // 0.4 goes up just there. The 1e-9 keeps rounding from delaying a fill.
        const bool fills = std::floor((n + 1) * fill + 1e-9) > std::floor(n * fill + 1e-9);
        ++n;
        return fills;
    }

    // Main thread only.
    SecondNetworkSimConfig config;
    SimTimeline timeline;
    std::array<long long, kAdFormatCount> loadsDecided{};
    std::array<int, kAdFormatCount> requests{};
    // Screen id of this network's shown ad, 0 when none.
    std::uint64_t showingId = 0;

    // Shared with the worker, under `mutex`.
    struct Job {
        std::function<void()> work;
        PendingJob pending;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stop = false;
    std::thread worker;
};

namespace {

using Core = SimulatedSecondNetworkSdk::Core;

// One ad of either format. Queued callbacks and the AdScreen entry hold a shared pointer to it, so
// it lives until they are done even if the game lets go of it. It must therefore be created as a
// shared_ptr, as Load does.
template <class Base>
class SimAd final : public Base, public std::enable_shared_from_this<SimAd<Base>> {
public:
    SimAd(std::shared_ptr<Core> core, AdFormat format, std::string adUnitId)
        : core_(std::move(core)), format_(format), adUnitId_(std::move(adUnitId)) {}

    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    std::string GetAdUnitID() const override { return adUnitId_; }
    void Destroy() override { destroyed_ = true; }

    void Show() override {
        auto self = this->shared_from_this();
        // Once the SDK has shut down there is no worker to report on, so the show ends without an
        // event.
        if (core_->Stopped())
            return;
        if (destroyed_)
            return Fail(AdError(1, "The ad has been destroyed."));
        if (shown_)
            return Fail(AdError(1, "The ad has already been shown."));
        // Tested before `shown_` is set, so an ad refused because another is up can still be shown
        // later.
        if (core_->showingId && AdScreen::IsShown(core_->showingId))
            return Fail(AdError(1, "Another ad is already showing."));
        // Set before the simulated failure, so an ad that fails to display is used up as well.
        shown_ = true;
        if (core_->config.ending == ShowEnding::Fails)
            return Fail(AdError(0, "Simulated display failure."));

        ShownAd ad;
        ad.network = AdNetwork::Second;
        ad.format = format_;
        ad.adUnitId = adUnitId_;
        // The same pointer that Shutdown passes to RemoveOwner, which ties this entry to the Core
        // and not to the single ad.
        ad.owner = core_.get();
        ad.close = [self] { self->Close(); };
        ad.click = [self] {
            self->core_->Deliver(0, [self] { self->RaiseIfLive(self->OnAdClicked); });
        };
        screenId_ = AdScreen::Show(std::move(ad));
        core_->showingId = screenId_;

        AdValue value;
        value.CurrencyCode = core_->config.currency;
        value.Value = core_->config.paidMicros[static_cast<std::size_t>(format_)];
        // One job raises all three events, which keeps their order. The destroyed flag is read
        // again before each, so a handler that calls Destroy stops the ones after it.
        core_->Deliver(0, [self, value] {
            self->RaiseIfLive(self->OnAdFullScreenContentOpened);
            self->RaiseIfLive(self->OnAdImpressionRecorded);
            if (!self->destroyed_)
                self->OnAdPaid.Raise(value);
        });
        const ShowEnding ending = core_->config.ending;
        // Both endings just close the ad, because these formats have no reward.
        if (ending == ShowEnding::Closes || ending == ShowEnding::Completes) {
            const std::uint64_t screenId = screenId_;
            // Uses the timeline directly instead of Deliver, since Close changes the AdScreen and
            // must run on the main thread. The id check covers a player who closed the ad first.
            core_->timeline.After(core_->config.showSeconds, [self, screenId] {
                if (AdScreen::IsShown(screenId))
                    self->Close();
            });
        }
    }

private:
    void RaiseIfLive(AdEvent<> &event) {
        if (!destroyed_)
            event.Raise();
    }

    // Unlike RaiseIfLive this does not look at `destroyed_`, so showing a destroyed ad still
    // reports its failure.
    void Fail(AdError error) {
        auto self = this->shared_from_this();
        core_->Deliver(0, [self, error] { self->OnAdFullScreenContentFailed.Raise(error); });
    }

    void Close() {
        AdScreen::Remove(screenId_);
        // Released only if it still names this ad, so a later ad keeps its slot.
        if (core_->showingId == screenId_)
            core_->showingId = 0;
        auto self = this->shared_from_this();
        core_->Deliver(0, [self] { self->RaiseIfLive(self->OnAdFullScreenContentClosed); });
    }

    std::shared_ptr<Core> core_;
    AdFormat format_;
    std::string adUnitId_;
    // These two flags are atomic because the main thread and callbacks on the worker may both use
    // them.
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
    std::uint64_t screenId_ = 0; // main thread only
};

template <class AdT, class Callback>
void Load(const std::shared_ptr<Core> &core, AdFormat format, const std::string &adUnitId,
          Callback callback) {
    // Counted per format and at the time of the request. Loads are not merged: each call has its
    // own latency and its own callback.
    ++core->requests[static_cast<std::size_t>(format)];
    core->timeline.After(core->config.loadLatency, [core, format, adUnitId, callback] {
        // Decided here, on the main thread, so that fill stays deterministic.
        std::shared_ptr<AdT> ad;
        std::optional<LoadAdError> error;
        if (Application::internetReachability() == NetworkReachability::NotReachable)
            error = LoadAdError(2, "Network error.");
        else if (core->NextLoadFills(format))
            ad = std::make_shared<SimAd<AdT>>(core, format, adUnitId);
        else
            error = core->config.loadError;
        // Already on the main thread inside a tick, so it queues directly; Deliver would cost
        // another frame. The error pointer refers to the copy held by this job and is valid only
        // during the callback.
        core->ToWorker([callback, ad, error] { callback(ad, error ? &*error : nullptr); });
    });
}

} // namespace

SimulatedSecondNetworkSdk::SimulatedSecondNetworkSdk(SecondNetworkSimConfig config)
    : core_(std::make_shared<Core>(std::move(config))) {}

SimulatedSecondNetworkSdk::~SimulatedSecondNetworkSdk() {
    // Called explicitly because ads the game still holds keep the Core alive, and waiting for its
    // destructor would leave the worker running.
    core_->Shutdown();
}

void SimulatedSecondNetworkSdk::Initialize(InitCallback onComplete) {
    auto core = core_;
    // The adapter list is copied when the latency ends, so changes made while initialising still
    // show in the status. The callback runs on the worker.
    core_->timeline.After(core_->config.initLatency, [core, onComplete] {
        InitializationStatus status;
        status.adapters = core->config.adapters;
        core->ToWorker([onComplete, status] { onComplete(status); });
    });
}

void SimulatedSecondNetworkSdk::LoadInterstitialAd(const std::string &adUnitId, const AdRequest &,
                                                   InterstitialLoadCallback callback) {
    Load<InterstitialAd>(core_, AdFormat::Interstitial, adUnitId, std::move(callback));
}

void SimulatedSecondNetworkSdk::LoadAppOpenAd(const std::string &adUnitId, const AdRequest &,
                                              AppOpenLoadCallback callback) {
    Load<AppOpenAd>(core_, AdFormat::AppOpen, adUnitId, std::move(callback));
}

// This is the live configuration, to be changed on the main thread only. A load reads its latency
// when requested and its fill when that latency ends.
SecondNetworkSimConfig &SimulatedSecondNetworkSdk::Config() {
    return core_->config;
}
std::thread::id SimulatedSecondNetworkSdk::WorkerThreadId() const {
    return core_->worker.get_id();
}
int SimulatedSecondNetworkSdk::LoadRequests(AdFormat format) const {
    return core_->requests[static_cast<std::size_t>(format)];
}

} // namespace fw
