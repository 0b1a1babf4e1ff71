/*
 * Converts the ad enums to the lowercase words used in scripts and messages, and parses networks,
 * formats and endings back. Format and ending parsers compare against the name functions, so those
 * words are spelled once; matching is exact, and an unknown word gives nullopt.
 */
#include "AdTypes.h"

namespace fw {

std::string_view AdNetworkName(AdNetwork network) {
    return network == AdNetwork::Mediation ? "mediation" : "second";
}

std::optional<AdNetwork> ParseAdNetwork(std::string_view name) {
    if (name == "mediation")
        return AdNetwork::Mediation;
    if (name == "second")
        return AdNetwork::Second;
    return std::nullopt;
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::MRec:
        return "mrec";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::AppOpen:
        return "app_open";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    // A format left out of kAllAdFormats would have a name but could not be parsed.
    for (AdFormat f : kAllAdFormats)
        if (AdFormatName(f) == name)
            return f;
    return std::nullopt;
}

std::string_view PositionName(AdViewPosition position) {
    static constexpr std::array<std::string_view, 9> names = {
        "top_left",     "top_center",  "top_right",     "centered",    "center_left",
        "center_right", "bottom_left", "bottom_center", "bottom_right"};
    // The table follows the enumerator values, so BottomCenter, 7, gives "bottom_center". A
    // negative value turns into a huge index and fails the same bound test.
    auto i = static_cast<std::size_t>(position);
    return i < names.size() ? names[i] : "unknown";
}

std::string_view ShowEndingName(ShowEnding ending) {
    switch (ending) {
    case ShowEnding::Stays:
        return "stays";
    case ShowEnding::Closes:
        return "closes";
    case ShowEnding::Completes:
        return "completes";
    case ShowEnding::Fails:
        return "fails";
    }
    return "unknown";
}

std::optional<ShowEnding> ParseShowEnding(std::string_view name) {
    // This list is written by hand; a new ending must be added here too.
    for (ShowEnding e :
         {ShowEnding::Stays, ShowEnding::Closes, ShowEnding::Completes, ShowEnding::Fails})
        if (ShowEndingName(e) == name)
            return e;
    return std::nullopt;
}

} // namespace fw
