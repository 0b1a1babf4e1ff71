// The second network delivers on its own thread; the game's hand-off runs handlers on the main
// thread. Built and run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ads/MainThread.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SimulatedSecondNetworkSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"
#include "platform/engine/ThreadCheck.h"

using namespace fw;

namespace {

// Short latencies, in simulated seconds, that the tests below match exactly: 0.1 to initialise and
// 0.2 to load. Changing them means changing the Simulate calls too. The adapter names are
// deliberately out of alphabetical order, so a status map that sorted its keys would be caught.
SecondNetworkSimConfig Quick() {
    SecondNetworkSimConfig c;
    c.initLatency = 0.1;
    c.loadLatency = 0.2;
    c.adapters = {{"z.Late", {AdapterState::NotReady, "Timeout", 9000}},
                  {"com.sim.MobileAds", {AdapterState::Ready, "Ready", 40}},
                  {"a.Early", {AdapterState::Ready, "Ok", 1}}};
    c.paidMicros[static_cast<int>(AdFormat::Interstitial)] = 9'000'000'000'123; // past 32 bits
    c.currency = "EUR";
    return c;
}

// Collects what the handlers saw; touched on the main thread only.
struct Game : Behaviour {
    // Lines stay in the order the handlers ran, and the tests compare that order as well as the
    // text.
    std::vector<std::string> seen;
    // Once false it stays false, because Note combines it with &=. A single call on the wrong
    // thread is therefore still visible at the end of a test.
    bool allOnMain = true;
    // Taken when the component is constructed, which the fixture does on the test's own thread.
    std::thread::id main = std::this_thread::get_id();
    void Note(std::string s) {
        allOnMain &= std::this_thread::get_id() == main;
        seen.push_back(std::move(s));
    }
};

// Members are built in the order written and destroyed in reverse, so the SDK and its worker
// thread go while the engine still exists. Keep engine first.
struct SecondNetworkTest : ::testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    SimulatedSecondNetworkSdk sdk{Quick()};
    Game *game = GameObject::Create("game")->AddComponent<Game>();
    // Hands over the lines and leaves the list empty, so each comparison covers only what arrived
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(game->seen, {}); }

    // Attaches every event of `ad`, each handed to the main thread the way the game does it.
    void Watch(FullScreenAd &ad) {
        // Returns a handler holding its own copy of the text. Handlers run after Watch has
        // returned, so they must not refer to its locals.
        auto note = [this](std::string s) { return [this, s] { game->Note(s); }; };
        ad.OnAdFullScreenContentOpened += ToMainThread<>(*game, note("opened"));
        ad.OnAdFullScreenContentClosed += ToMainThread<>(*game, note("closed"));
        ad.OnAdImpressionRecorded += ToMainThread<>(*game, note("impression"));
        ad.OnAdClicked += ToMainThread<>(*game, note("clicked"));
        // The template arguments repeat the event's parameter types; events without parameters use
        // ToMainThread<>. The first function argument is the owner, whose destruction cancels the
        // handler.
        ad.OnAdFullScreenContentFailed += ToMainThread<const AdError &>(
            *game, [this](const AdError &e) { game->Note("failed: " + e.GetMessage()); });
        ad.OnAdPaid += ToMainThread<const AdValue &>(*game, [this](const AdValue &v) {
            game->Note("paid " + v.CurrencyCode + " " + std::to_string(v.Value));
        });
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(SecondNetworkTest, InitialisationCompletesOnTheWorkerAndItsHandlerRunsOnTheMainThread) {
    // Written on the worker and read on the main thread, hence atomic.
    std::atomic<bool> onWorker{false};
    const auto worker = sdk.WorkerThreadId();
    ASSERT_NE(worker, std::this_thread::get_id());
    // The outer handler is passed without a hand-off so that it can record which thread called it.
    // It then wraps the inner handler and calls the wrapper at once, which only posts the work;
    // game is touched later, on the main thread.
    sdk.Initialize([&, worker](const InitializationStatus &status) {
        onWorker = std::this_thread::get_id() == worker;
        ToMainThread<const InitializationStatus &>(*game, [this](const InitializationStatus &s) {
            for (const auto &[name, st] : s.getAdapterStatusMap())
                game->Note(
                    name +
                    (st.InitializationState == AdapterState::Ready ? " ready " : " not ready ") +
                    st.Description);
        })(status);
    });
    engine.Simulate(0.1f);
    // Handed to the worker in this frame's input phase; delivered while the frame went on.
    ASSERT_TRUE(pending_work::WaitIdle(std::chrono::seconds(30)));
    EXPECT_TRUE(onWorker) << "delivered on the SDK's own thread";
    EXPECT_TRUE(game->seen.empty()) << "handed over: runs at the next frame";
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"z.Late not ready Timeout", "com.sim.MobileAds ready Ready",
                             "a.Early ready Ok"}))
        << "in the SDK's own order";
    EXPECT_TRUE(game->allOnMain);
}

// The main thread does not wait inside its frame for the worker, so a handler that skips the
// hand-off really runs beside the frame; the engine's thread check catches its first call.
TEST_F(SecondNetworkTest, AHandlerThatSkipsTheHandOffIsCaught) {
    // Static, so the handler can reach it without a capture, and atomic because the violation
    // happens on the worker. Being static it keeps its value if the test is repeated in one
    // process, so it is cleared first.
    static std::atomic<int> caught{0};
    caught = 0;
    thread_check::SetHandler([](const char *) { ++caught; });
    GameObject *banner = GameObject::Create("banner");
    sdk.Initialize([banner](const InitializationStatus &) { banner->SetActive(false); });
    engine.Simulate(0.1f);
    ASSERT_TRUE(pending_work::WaitIdle(std::chrono::seconds(30)));
    // Removed only after the wait, when the worker has no more calls to make that could reach the
    // handler. Left in place, it would keep counting for later tests.
    thread_check::SetHandler(nullptr);
#ifdef FURROW_THREAD_CHECKS
    // Exactly one call, SetActive, is made off the main thread. The count is asserted only in
    // builds that define the check macro.
    EXPECT_EQ(caught, 1);
#endif
}

TEST_F(SecondNetworkTest, ALoadedInterstitialShowsOnceAndReportsItsEvents) {
    std::shared_ptr<InterstitialAd> held; // main thread only
    sdk.LoadInterstitialAd(
        "inter", AdRequest{},
        ToMainThread<std::shared_ptr<InterstitialAd>, const LoadAdError *>(
            *game, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError *error) {
                game->Note(ad ? "loaded" : "no ad");
                EXPECT_EQ(error, nullptr);
                held = ad;
            }));
    // Covers the load latency exactly. The result has been handed over but its handler has not
    // run, so held is still empty until the next step.
    engine.Simulate(0.2f);
    EXPECT_FALSE(held);
    engine.Step();
    ASSERT_TRUE(held);
    EXPECT_EQ(Take(), Lines{"loaded"});
    EXPECT_EQ(held->GetAdUnitID(), "inter");
    EXPECT_TRUE(held->CanShowAd());

    // Attached before Show, so that the opening event can't be missed.
    Watch(*held);
    held->Show();
    EXPECT_FALSE(held->CanShowAd()) << "false once shown";
    ASSERT_NE(AdScreen::Top(), nullptr);
    EXPECT_EQ(AdScreen::Top()->network, AdNetwork::Second);
    // An event needs two steps to reach the game: one for the worker to deliver and post it, one
    // for the main thread to run the handler. The same pair follows each later action.
    engine.Step(); // delivered on the worker
    engine.Step(); // handlers on the main thread
    // The amount must arrive with all its digits; passing it through a 32-bit integer anywhere on
    // the way would change it.
    EXPECT_EQ(Take(), (Lines{"opened", "impression", "paid EUR 9000000000123"}));
    engine.Simulate(30.0f);
    EXPECT_NE(AdScreen::Top(), nullptr) << "stays until the player closes it";

    EXPECT_EQ(AdScreen::Click(), "");
    EXPECT_EQ(AdScreen::Close(), "");
    engine.Step();
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"clicked", "closed"}));

    // A second Show raises the failed event through the same hand-off, and no second opened or
    // impression.
    held->Show(); // spent
    engine.Step();
    engine.Step();
    EXPECT_EQ(Take(), Lines{"failed: The ad has already been shown."});
    EXPECT_TRUE(game->allOnMain);
}

TEST_F(SecondNetworkTest, LoadOutcomes) {
    // Rows run in order on one SDK and are not independent. loadError is cleared in the third row
    // and never put back, so the fourth gets its network error from being offline, whatever its
    // withError says.
    struct Case {
        double fill;
        bool withError;
        bool online;
        std::string expected;
    } cases[] = {
        {1, true, true, "ad"},
        {0, true, true, "error 3 No fill."},
        {0, false, true, "neither"},
        {1, true, false, "error 2 Network error."},
    };
    for (const auto &c : cases) {
        sdk.Config().fill[static_cast<int>(AdFormat::AppOpen)] = c.fill;
        if (!c.withError)
            sdk.Config().loadError.reset();
        Application::SetInternetReachability(
            c.online ? NetworkReachability::ReachableViaCarrierDataNetwork
                     : NetworkReachability::NotReachable);
        sdk.LoadAppOpenAd("open", AdRequest{},
                          ToMainThread<std::shared_ptr<AppOpenAd>, const LoadAdError *>(
                              *game, [this](std::shared_ptr<AppOpenAd> ad, const LoadAdError *e) {
                                  // A load can end with neither an ad nor an error, so a handler
                                  // must test both pointers before using them.
                                  game->Note(ad  ? "ad"
                                             : e ? "error " + std::to_string(e->GetCode()) + " " +
                                                       e->GetMessage()
                                                 : "neither");
                              }));
        engine.Simulate(0.2f);
        engine.Step();
        EXPECT_EQ(Take(), Lines{c.expected});
    }
    // The offline attempt counts as a request too.
    EXPECT_EQ(sdk.LoadRequests(AdFormat::AppOpen), 4);
}

TEST_F(SecondNetworkTest, AHandlerWhoseOwnerIsGoneIsNotRun) {
    bool ran = false;
    sdk.Initialize(ToMainThread<const InitializationStatus &>(
        *game, [&](const InitializationStatus &) { ran = true; }));
    // Half of the 0.1 latency, so the owner is destroyed while initialisation is still pending.
    engine.Simulate(0.05f);
    // From the next step on, game points to a destroyed component. The result is therefore kept in
    // the local ran, and Take must not be called again in this test.
    Destroy(&game->gameObject());
    engine.Step();         // gone at the end of this frame
    engine.Simulate(0.1f); // delivered, posted, and dropped on the main thread
    EXPECT_FALSE(ran);
}

TEST_F(SecondNetworkTest, ShuttingDownWithWorkInFlightJoinsCleanly) {
    // A separate SDK held by pointer, so that it can be destroyed in the middle of the test.
    auto other = std::make_unique<SimulatedSecondNetworkSdk>(Quick());
    std::shared_ptr<InterstitialAd> kept;
    // This handler skips the hand-off and writes kept on the worker. Reading kept is valid only
    // after the wait below has succeeded.
    other->LoadInterstitialAd(
        "x", AdRequest{},
        [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError *) { kept = std::move(ad); });
    engine.Simulate(0.2f);
    ASSERT_TRUE(pending_work::WaitIdle(std::chrono::seconds(30))); // the worker has delivered
    ASSERT_TRUE(kept);
    kept->Show();
    // Neither the events of Show nor this initialisation get a step to run in, so both are still
    // outstanding when the SDK is destroyed.
    other->Initialize([](const InitializationStatus &) {});
    other.reset(); // pending work dropped, worker joined
    // The ad shown above must leave the screen together with its SDK.
    EXPECT_EQ(AdScreen::Top(), nullptr);
    kept->Show(); // an ad outliving its SDK is harmless: it shows nothing
    EXPECT_EQ(AdScreen::Top(), nullptr);
    // Runs well past the 0.1 latency, giving the dropped initialisation the chance to come due if
    // any of it had survived.
    engine.Simulate(0.5f);
}
