#include "SimTimeline.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace fw {

SimTimeline::SimTimeline(std::function<void()> afterTick)
    : afterTick_(std::move(afterTick)),
      hook_(std::make_shared<std::function<void()>>([this] { Tick(); })) {}

SimTimeline::~SimTimeline() = default; // the pump holds the hook weakly

void SimTimeline::EnsureAttached() {
    if (!pumpAlive_.expired())
        return;
    // A new engine (a new test, a restart): what was pending belonged to the old one.
    items_.clear();
    AdSdkPump &pump = Engine::Get().GetOrAddSystem<AdSdkPump>();
    pump.Add(hook_);
    pumpAlive_ = pump.AliveToken();
}

void SimTimeline::After(double seconds, std::function<void()> work) {
    EnsureAttached();
    items_.push_back({Time::unscaledTime + std::max(0.0, seconds), nextSeq_++, std::move(work)});
}

void SimTimeline::Tick() {
    // Frame times add up in floating point; a hair's difference must not cost a frame.
    const double now = Time::unscaledTime + 1e-9;
    const std::uint64_t before = nextSeq_;
    std::vector<Item> due, later;
    for (auto &item : items_)
        (item.seq < before && item.due <= now ? due : later).push_back(std::move(item));
    items_ = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const Item &a, const Item &b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (auto &item : due)
        Engine::Guard("simulated ad network", item.work);
    if (afterTick_)
        afterTick_();
}

void AdSdkPump::PreUpdate() {
    std::erase_if(hooks_, [](const auto &h) { return h.expired(); });
    // By index: a hook may add another (it runs from the next frame on).
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n && i < hooks_.size(); ++i)
        if (auto hook = hooks_[i].lock())
            (*hook)();
}

} // namespace fw
