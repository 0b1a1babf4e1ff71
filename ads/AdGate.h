#pragma once
// The checks from which every ad gate is built. Each reads the saved keys afresh, so a change
// of "RemoveAds" or of the remote ad switch counts from the next request. Main thread only.
struct AdGate {
    // The saved "RemoveAds" is exactly 1 (missing reads 0).
    static bool AdsRemoved();
    // "RemoveAds" (missing reads 0) is not 1, and the remote switch IsAddEnable is on.
    static bool AdsOn();
    // Carrier data or a local network.
    static bool Reachable();
    // AdsOn, then Reachable.
    static bool Show();
};
