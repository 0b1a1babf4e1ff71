/*
 * Builds the ad checks from a saved preference, the remote switch and the network state; Show
 * stacks the others and stops at the first failure.
 */
#include "AdGate.h"

#include "RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/prefs/PlayerPrefs.h"

bool AdGate::AdsRemoved() {
    // Only exactly 1 means the player removed ads.
    return fw::PlayerPrefs::GetInt("RemoveAds", 0) == 1;
}

bool AdGate::AdsOn() {
    return !AdsRemoved() && RemoteConfig::IsAddEnable();
}

bool AdGate::Reachable() {
    return fw::Application::internetReachability() != fw::NetworkReachability::NotReachable;
}

bool AdGate::Show() {
    return AdsOn() && Reachable();
}
