/*
 * Runs text commands for simulated ad networks as a script would: a line is split into words,
 * looked up, validated and run against a live engine. The fixture installs one mediation SDK and
 * one second-network SDK in the service registry, each loading ads in 0.1 s, and resets
 * process-wide state before and after each test. Tests load and show ads through the SDK objects
 * they hold, issue commands as lines and compare the returned message, where an empty string means
 * success.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ads/AdScreen.h"
#include "platform/ads/AdScriptCommands.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/ads/SimulatedSecondNetworkSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Script.h"
#include "platform/services/Services.h"

using namespace fw;

namespace {

// Lets commands move the test's own engine. It keeps a reference, so the engine must outlive it.
struct TestContext : ScriptContext {
    Engine &e;
    explicit TestContext(Engine &engine) : e(engine) {}
    Engine &engine() override { return e; }
    void AdvanceFrames(int frames) override {
        for (int i = 0; i < frames; ++i)
            e.Step();
    }
    void AdvanceSeconds(float seconds) override { e.Simulate(seconds); }
};

struct AdScriptTest : ::testing::Test {
    Engine engine;
    TestContext ctx{engine};
    std::shared_ptr<SimulatedMediationSdk> mediation;
    std::shared_ptr<SimulatedSecondNetworkSdk> second;

    void SetUp() override {
        Log::SetEcho(false);
        // The state is reset before anything is registered or installed, so leftovers of an
        // earlier test cannot mix with this one's services.
        ResetProcessState();
        RegisterAdScriptCommands();
        MediationSimConfig m;
        m.loadLatency = 0.1;
        SecondNetworkSimConfig s;
        s.loadLatency = 0.1;
        // The fixture shares these objects with Services, so a test can subscribe to events and
        // change settings on the very SDKs that the commands reach.
        mediation = std::make_shared<SimulatedMediationSdk>(m);
        second = std::make_shared<SimulatedSecondNetworkSdk>(s);
        Services::SetMediation(mediation);
        Services::SetSecondNetwork(second);
    }
    void TearDown() override {
        // The fixture's references go first, so the reset can release the remaining ones while the
        // engine member is still alive.
        mediation.reset();
        second.reset();
        ResetProcessState();
    }

    // Checks and runs one script line; returns the first message (empty when it held).
    std::string Run(const std::string &line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        // Extraction splits at whitespace and skips runs of it, so an argument cannot contain a
        // space.
        for (std::string w; in >> w;)
            words.push_back(w);
        // at() throws on an empty line instead of reading past the vector; after it, words[0] is
        // known to exist.
        const ScriptCommand *cmd = ScriptCommands::Find(words.at(0));
        if (!cmd)
            return "no command " + words[0];
        std::vector<std::string> args(words.begin() + 1, words.end());
        // A line that fails validation is not run, so it changes nothing. The prefix tells such a
        // line from one that ran and reported a mismatch.
        if (auto e = cmd->validate(args); !e.empty())
            return "invalid: " + e;
        return cmd->run(ctx, args);
    }
};

} // namespace

TEST_F(AdScriptTest, MalformedLinesAreRefusedBeforeTheyRun) {
    // The lines lack an argument, have one too many, use an unknown word or give a number out of
    // range, such as a fill of 2 or a latency of -1. Searching with rfind from position 0 can
    // match only at the start, so the check is for a prefix.
    for (const char *line :
         {"ad", "ad open", "ad close now", "ad click window", "ad fill mediation interstitial",
          "ad fill mediation interstitial 2", "ad fill cloud interstitial 1",
          "ad fill second popup 1", "ad latency second -1", "ad ending mediation sometimes",
          "expect-ad", "expect-ad popup", "expect-ad none second", "expect-ad interstitial cloud",
          "expect-ad a b c"})
        EXPECT_EQ(Run(line).rfind("invalid: ", 0), 0u) << line;
}

TEST_F(AdScriptTest, ThePlayerClosesClicksAndWatchesTheAdOnScreen) {
    int rewards = 0, hidden = 0, clicks = 0;
    mediation->Rewarded.OnAdReceivedRewardEvent +=
        [&](const std::string &, const Reward &, const AdInfo &) { ++rewards; };
    mediation->Rewarded.OnAdHiddenEvent += [&](const std::string &, const AdInfo &) { ++hidden; };
    mediation->Rewarded.OnAdClickedEvent += [&](const std::string &, const AdInfo &) { ++clicks; };

    EXPECT_EQ(Run("expect-ad none"), "");
    EXPECT_EQ(Run("ad close"), "no full-screen ad is on screen to close");
    mediation->LoadRewardedAd("r1");
    ctx.AdvanceSeconds(0.1f);
    mediation->ShowRewardedAd("r1");
    EXPECT_EQ(Run("expect-ad rewarded"), "");
    EXPECT_EQ(Run("expect-ad rewarded mediation"), "");
    // The message names what was expected and then what is on screen, with its network and ad
    // unit.
    EXPECT_EQ(Run("expect-ad rewarded second"),
              ScriptMismatch("rewarded (second)", "rewarded (mediation, r1)"));
    EXPECT_EQ(Run("expect-ad none"),
              ScriptMismatch("no full-screen ad", "rewarded (mediation, r1)"));
    EXPECT_EQ(Run("ad click"), "");
    EXPECT_EQ(Run("ad reward"), "");
    EXPECT_EQ(Run("ad close"), "");
    // Closing takes the ad off the screen at once, so this already finds none although no frame
    // has run since.
    EXPECT_EQ(Run("expect-ad interstitial"), ScriptMismatch("interstitial", "no full-screen ad"));
    // The SDK delivers its events with a frame, so the counters are read only after this step.
    ctx.AdvanceFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AdScriptTest, SecondNetworkAdsAreClosedTheSameWay) {
    std::shared_ptr<InterstitialAd> ad;
    second->LoadInterstitialAd(
        "s1", AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError *) {
            ad = std::move(a); // the test waits for the worker's job before reading it
        });
    ctx.AdvanceSeconds(0.1f);
    ASSERT_TRUE(pending_work::WaitIdle(std::chrono::seconds(30)));
    ASSERT_TRUE(ad);
    ad->Show();
    EXPECT_EQ(Run("expect-ad interstitial second"), "");
    // This line is well formed and does run, so the refusal has no "invalid: " prefix and
    // describes the ad instead.
    EXPECT_EQ(Run("ad reward"), "the ad on screen, interstitial (second, s1), grants no reward");
    EXPECT_EQ(Run("ad close"), "");
    EXPECT_EQ(Run("expect-ad none"), "");
}

TEST_F(AdScriptTest, NetworkBehaviourCanBeChangedFromAScript) {
    std::vector<std::string> got;
    mediation->Interstitial.OnAdLoadedEvent +=
        [&](const std::string &, const AdInfo &) { got.push_back("loaded"); };
    mediation->Interstitial.OnAdLoadFailedEvent +=
        [&](const std::string &, const ErrorInfo &) { got.push_back("failed"); };
    EXPECT_EQ(Run("ad fill mediation interstitial 0"), "");
    EXPECT_EQ(Run("ad latency mediation 1"), "");
    mediation->LoadInterstitial("i");
    // Half of the new latency of 1 s, so nothing may have arrived; the second half brings the
    // failure that a fill of 0 causes.
    ctx.AdvanceSeconds(0.5f);
    EXPECT_TRUE(got.empty());
    ctx.AdvanceSeconds(0.5f);
    EXPECT_EQ(got, std::vector<std::string>{"failed"});

    EXPECT_EQ(Run("ad fill mediation interstitial 1"), "");
    EXPECT_EQ(Run("ad ending mediation closes"), "");
    // The length of a show is set directly on the config that the commands also change. With the
    // ending "closes" the ad then leaves by itself after 1 s.
    mediation->Config().showSeconds = 1;
    mediation->LoadInterstitial("i");
    ctx.AdvanceSeconds(1.0f);
    mediation->ShowInterstitial("i");
    EXPECT_EQ(Run("expect-ad interstitial"), "");
    ctx.AdvanceSeconds(1.0f);
    EXPECT_EQ(Run("expect-ad none"), "");

    EXPECT_EQ(Run("ad fill second app_open 0.5"), "");
    // The fill values are indexed by format, hence the cast. 0.5 is exact in binary, so plain
    // equality holds.
    EXPECT_EQ(second->Config().fill[static_cast<int>(AdFormat::AppOpen)], 0.5);

    // The test still holds both SDKs, yet the command fails, because it looks the network up in
    // Services when it runs.
    Services::Reset();
    EXPECT_EQ(Run("ad fill second app_open 1"),
              "the second network is not a simulated network, or not installed");
}
