#pragma once
// The running application: quitting, opening addresses, network reachability.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class Application {
public:
    static void Quit();
    static bool QuitRequested();
    // Quit from a signal handler (SIGINT, SIGTERM): async-signal-safe, logs nothing.
    static void QuitFromSignal();
    // Opens an http(s) address in the system browser; anything else is refused with a log line.
    static bool OpenURL(std::string_view url);
    // Replaces how addresses are opened (headless runs and tests record them instead).
    static void SetUrlOpener(std::function<bool(const std::string &)> opener);
    static const std::vector<std::string> &OpenedUrls();
    // The real opener for the windowed game: xdg-open with the address as one argument.
    static bool SystemUrlOpener(const std::string &url);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
};

} // namespace fw
