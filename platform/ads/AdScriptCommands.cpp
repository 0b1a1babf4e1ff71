/*
 * Provides the "ad" and "expect-ad" script commands, each registered as a validator and a runner
 * that return an empty string on success and a message otherwise. The runners dereference parsed
 * names and numbers without testing them, so they depend on the validator having accepted the same
 * words first. Player actions go to AdScreen, while fill, latency and ending change the
 * configuration of the simulated SDK found through Services.
 */
#include "AdScriptCommands.h"

#include <charconv>
#include <cstdlib>

#include "AdScreen.h"
#include "SimulatedMediationSdk.h"
#include "SimulatedSecondNetworkSdk.h"
#include "platform/engine/Script.h"
#include "platform/services/Services.h"

namespace fw {

namespace {

// The whole text must be a number: "0.5" gives 0.5, but "0.5s" stops before the "s" and gives
// nullopt, as does empty text. The decimal separator is a point whatever the locale.
std::optional<double> ParseNumber(const std::string &text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::string CheckNetwork(const std::string &name) {
    return ParseAdNetwork(name) ? "" : "unknown network '" + name + "' (mediation or second)";
}

std::string CheckFormat(const std::string &name) {
    return ParseAdFormat(name) ? ""
                               : "unknown ad format '" + name +
                                     "' (banner, mrec, interstitial, rewarded or app_open)";
}

// `a` holds the words after the command name, with the action itself first, so "ad fill second
// rewarded 0.5" arrives as four words and a bare "ad close" as one.
std::string ValidateAd(const std::vector<std::string> &a) {
    if (a.empty())
        return "ad needs an action: close, click, reward, fill, latency or ending";
    const std::string &what = a[0];
    if (what == "close" || what == "reward")
        return a.size() == 1 ? "" : "ad " + what + " takes no more words";
    if (what == "click") {
        if (a.size() == 1)
            return "";
        if (a.size() == 2 && (a[1] == "banner" || a[1] == "mrec"))
            return "";
        return "ad click takes nothing, banner or mrec";
    }
    if (what == "fill") {
        if (a.size() != 4)
            return "ad fill NETWORK FORMAT RATE";
        if (auto e = CheckNetwork(a[1]); !e.empty())
            return e;
        if (auto e = CheckFormat(a[2]); !e.empty())
            return e;
        auto v = ParseNumber(a[3]);
        // from_chars also accepts "nan" and "inf"; both fail this range test, because comparisons
        // with NaN are false.
        return v && *v >= 0 && *v <= 1 ? "" : "the fill rate must be a number from 0 to 1";
    }
    if (what == "latency") {
        if (a.size() != 3)
            return "ad latency NETWORK SECONDS";
        if (auto e = CheckNetwork(a[1]); !e.empty())
            return e;
        auto v = ParseNumber(a[2]);
        return v && *v >= 0 && *v <= 3600 ? "" : "the latency must be seconds from 0 to 3600";
    }
    if (what == "ending") {
        if (a.size() != 3)
            return "ad ending NETWORK stays|closes|completes|fails";
        if (auto e = CheckNetwork(a[1]); !e.empty())
            return e;
        return ParseShowEnding(a[2])
                   ? ""
                   : "unknown ending '" + a[2] + "' (stays, closes, completes or fails)";
    }
    return "unknown ad action '" + what + "'";
}

// Null means either that no mediation SDK is installed or that the installed one is not the
// simulated one; RunAd answers both with the same message.
SimulatedMediationSdk *SimMediation() {
    return Services::HasMediation() ? dynamic_cast<SimulatedMediationSdk *>(&Services::Mediation())
                                    : nullptr;
}
SimulatedSecondNetworkSdk *SimSecond() {
    return Services::HasSecondNetwork()
               ? dynamic_cast<SimulatedSecondNetworkSdk *>(&Services::SecondNetwork())
               : nullptr;
}

std::string RunAd(ScriptContext &, const std::vector<std::string> &a) {
    const std::string &what = a.at(0);
    if (what == "close")
        return AdScreen::Close();
    if (what == "reward")
        return AdScreen::Reward();
    // The validator lets only "banner" or "mrec" through as a second word, so the parsed format is
    // present here.
    if (what == "click")
        return a.size() == 1 ? AdScreen::Click() : AdScreen::ClickView(*ParseAdFormat(a.at(1)));

    const AdNetwork network = *ParseAdNetwork(a.at(1));
    // At most one of the two pointers is set, so once the null test below has passed, a null
    // `mediation` means that `second` is valid.
    auto *mediation = network == AdNetwork::Mediation ? SimMediation() : nullptr;
    auto *second = network == AdNetwork::Second ? SimSecond() : nullptr;
    if (!mediation && !second)
        return "the " + std::string(AdNetworkName(network)) +
               " network is not a simulated network, or not installed";
    if (what == "fill") {
        // The enumerator's value is the index into the fill rates: "ad fill mediation rewarded
        // 0.25" sets entry 3 to 0.25. Reordering AdFormat would move the rates.
        const auto i = static_cast<std::size_t>(*ParseAdFormat(a.at(2)));
        (mediation ? mediation->Config().fill : second->Config().fill).at(i) =
            *ParseNumber(a.at(3));
    } else if (what == "latency") {
        (mediation ? mediation->Config().loadLatency : second->Config().loadLatency) =
            *ParseNumber(a.at(2));
    } else if (what == "ending") {
        (mediation ? mediation->Config().ending : second->Config().ending) =
            *ParseShowEnding(a.at(2));
    }
    return {};
}

// Takes a pointer because expect-ad must also describe an empty screen in its mismatch message.
std::string Describe(const ShownAd *ad) {
    if (!ad)
        return "no full-screen ad";
    return std::string(AdFormatName(ad->format)) + " (" + std::string(AdNetworkName(ad->network)) +
           ", " + ad->adUnitId + ")";
}

std::string ValidateExpect(const std::vector<std::string> &a) {
    if (a.empty() || a.size() > 2)
        return "expect-ad FORMAT|none [NETWORK]";
    // "none" is not a format name, so it has to bypass the format check.
    if (a[0] != "none")
        if (auto e = CheckFormat(a[0]); !e.empty())
            return e;
    if (a.size() == 2) {
        if (a[0] == "none")
            return "expect-ad none takes no network";
        return CheckNetwork(a[1]);
    }
    return "";
}

std::string RunExpect(ScriptContext &, const std::vector<std::string> &a) {
    const ShownAd *top = AdScreen::Top();
    if (a.at(0) == "none")
        return top ? ScriptMismatch("no full-screen ad", Describe(top)) : "";
    const AdFormat format = *ParseAdFormat(a.at(0));
    std::string wanted = a.at(0);
    // Stays false on an empty screen, which also keeps the network test below from dereferencing a
    // null `top`.
    bool ok = top && top->format == format;
    if (a.size() == 2) {
        wanted += " (" + a.at(1) + ")";
        // With a rewarded mediation ad on top, "expect-ad rewarded second" passes the format test
        // and fails here, and the mismatch reports "rewarded (second)" as wanted.
        ok = ok && top->network == *ParseAdNetwork(a.at(1));
    }
    return ok ? "" : ScriptMismatch(wanted, Describe(top));
}

} // namespace

void RegisterAdScriptCommands() {
    ScriptCommands::Register({"ad",
                              "ad close | ad click [banner|mrec] | ad reward | "
                              "ad fill NETWORK FORMAT RATE | ad latency NETWORK SECONDS | "
                              "ad ending NETWORK ENDING",
                              ValidateAd, RunAd});
    ScriptCommands::Register(
        {"expect-ad", "expect-ad FORMAT|none [NETWORK]", ValidateExpect, RunExpect});
}

} // namespace fw
