#pragma once
// Timed work of a simulated ad network. Latencies count real frame time (Time::unscaledTime):
// a network does not stop while the game is paused. The work runs on the main thread from the
// engine's input phase, through the AdSdkPump system that the first scheduled item adds to the
// running engine. Work scheduled while the timeline runs waits for the next frame. Main thread
// only; a network must not be destroyed from inside its own callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace fw {

class SimTimeline {
public:
    // `afterTick` runs after each frame's due work.
    explicit SimTimeline(std::function<void()> afterTick = {});
    ~SimTimeline();
    SimTimeline(const SimTimeline &) = delete;
    SimTimeline &operator=(const SimTimeline &) = delete;

    void After(double seconds, std::function<void()> work);
    std::size_t Pending() const { return items_.size(); }
    void Clear() { items_.clear(); }
    // Runs what is due now; the pump calls it once a frame.
    void Tick();

private:
    struct Item {
        double due;
        std::uint64_t seq;
        std::function<void()> work;
    };
    void EnsureAttached();

    std::function<void()> afterTick_;
    std::vector<Item> items_;
    std::uint64_t nextSeq_ = 0;
    std::shared_ptr<std::function<void()>> hook_;
    std::weak_ptr<void> pumpAlive_;
};

// Calls the timelines of the simulated networks once a frame, in the input phase.
class AdSdkPump : public EngineSystem {
public:
    void PreUpdate() override;
    void Add(std::weak_ptr<std::function<void()>> hook) { hooks_.push_back(std::move(hook)); }
    std::weak_ptr<void> AliveToken() const { return alive_; }

private:
    std::vector<std::weak_ptr<std::function<void()>>> hooks_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace fw
