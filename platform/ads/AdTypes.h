#pragma once
// Vocabulary shared by the two ad SDKs and the simulated screen: networks, formats, view
// positions, how a simulated full-screen ad ends, and AdEvent, the SDKs' event lists.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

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

// An SDK event. Subscribing and raising may happen on different threads, so its list is guarded.
template <class... Args> using AdEvent = SharedEvent<Args...>;

} // namespace fw
