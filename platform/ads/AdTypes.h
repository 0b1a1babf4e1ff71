#pragma once
// Vocabulary shared by the two ad SDKs and the simulated screen: networks, formats, view
// positions, how a simulated full-screen ad ends, and AdEvent, the SDKs' event lists.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace fw {

enum class AdNetwork { Mediation, Second };
std::string_view AdNetworkName(AdNetwork network); // "mediation", "second"
std::optional<AdNetwork> ParseAdNetwork(std::string_view name);

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
inline constexpr std::size_t kAdFormatCount = 5;
inline constexpr std::array<AdFormat, kAdFormatCount> kAllAdFormats = {
    AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded,
    AdFormat::AppOpen};
// Names used in settings and scripts: "banner", "mrec", "interstitial", "rewarded", "app_open".
std::string_view AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);
inline bool IsFullScreen(AdFormat f) {
    return f != AdFormat::Banner && f != AdFormat::MRec;
}

// The mediation SDK's two position lists; both number their places the same way.
enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
std::string_view PositionName(AdViewPosition position); // "top_center"
inline AdViewPosition ToViewPosition(BannerPosition p) {
    return static_cast<AdViewPosition>(p);
}

// How a shown simulated full-screen ad ends: it stays until the player closes it (the real
// behaviour), closes by itself, is watched to the end (reward, then close) or fails to show.
enum class ShowEnding { Stays, Closes, Completes, Fails };
std::string_view ShowEndingName(ShowEnding ending);
std::optional<ShowEnding> ParseShowEnding(std::string_view name);

// An SDK event: handlers run in subscription order, each inside the engine's exception
// boundary, so one failing handler does not keep the others from their call. Subscribing and
// raising may happen on different threads. A handler bound to an owner is skipped (and
// dropped) once the owner is destroyed; the owner is checked where the event is raised, so
// bind owners only on events raised on the main thread.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit AdEvent(std::string name = "ad event") : name_(std::move(name)) {}
    AdEvent(const AdEvent &) = delete;
    AdEvent &operator=(const AdEvent &) = delete;

    int Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
    int Subscribe(const Object &owner, Handler handler) {
        return Add(owner.LifetimeToken(), std::move(handler));
    }
    AdEvent &operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [id](const Entry &e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    const std::string &Name() const { return name_; }

    // Handlers added while this runs wait for the next raise.
    void Raise(Args... args) {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = entries_;
        }
        bool dead = false;
        for (const Entry &e : snapshot) {
            if (e.owner && !*e.owner) {
                dead = true;
                continue;
            }
            Engine::Guard(name_, [&] { e.handler(args...); });
        }
        if (dead) {
            std::lock_guard lock(mutex_);
            std::erase_if(entries_, [](const Entry &e) { return e.owner && !*e.owner; });
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Object *> owner;
        Handler handler;
    };
    int Add(std::shared_ptr<Object *> owner, Handler handler) {
        std::lock_guard lock(mutex_);
        int id = nextId_++;
        entries_.push_back({id, std::move(owner), std::move(handler)});
        return id;
    }

    std::string name_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace fw
