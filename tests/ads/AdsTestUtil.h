#pragma once
// A fresh run for the ad component's tests: an engine, an empty in-memory preference store, the
// ad classes' statics at their class set-up values, no services, a quiet log.
#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"

struct AdsTest : ::testing::Test {
    fw::Engine engine;
    AdsTest() {
        fw::Log::SetEcho(false);
        fw::ResetProcessState();
        fw::PlayerPrefs::OpenInMemory();
        fw::PlayerPrefs::DeleteAll();
    }
    ~AdsTest() override { fw::ResetProcessState(); }

    // The log lines since the last Clear, text only.
    static std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const auto &l : fw::Log::Lines())
            out.push_back(l.text);
        return out;
    }
};
