// The shipped remote-configuration service against a real HTTP server on 127.0.0.1: a remote
// answer is reported and stored, a failed request is answered from the stored copy (cached) or
// with defaults, a bad answer counts as a failed request. The request runs on a worker thread
// (built and run under ThreadSanitizer in CI); the answer is reported on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "LocalConfigServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"
#include "platform/engine/Time.h"
#include "platform/services/HttpRemoteConfigService.h"
#include "platform/services/Settings.h"

using namespace fw;
using configtest::LocalConfigServer;
using configtest::Sending;
using configtest::StepUntil;
namespace fs = std::filesystem;

namespace {

// Keeps the thread that delivered the response beside it, so FetchOnce can check that the callback
// ran on the thread that steps the engine.
struct Answer {
    ConfigResponse response;
    std::thread::id thread;
};

// Gives each case an engine, a local server and an empty folder for the stored answer. Services
// made by Service report into answers, and FetchOnce turns that callback into a return value. The
// callbacks capture the fixture, so a service must not outlive it; the cases hold theirs as
// locals, which go before the fixture does.
struct HttpConfigTest : ::testing::Test {
    Engine engine;
    fs::path dir;
    LocalConfigServer server;
    std::vector<Answer> answers;
    // Log position up to which Take has already returned lines.
    std::size_t seen = 0;

    HttpConfigTest() {
        Log::SetEcho(false);
        Log::Clear();
        // ctest runs cases side by side: one folder per process and case.
        dir = fs::temp_directory_path() /
              ("furrow-remote-config-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~HttpConfigTest() override { fs::remove_all(dir); }

    fs::path Stored() const { return dir / HttpRemoteConfigService::kStoredAnswerFile; }

    // An empty url means the local server's own address. The subscription is made before the
    // service is handed out, so no answer can arrive unrecorded. The time-outs are in seconds, and
    // the defaults leave the deadline (5) above the read time-out (2), so a silent server trips
    // the read time-out first.
    std::unique_ptr<HttpRemoteConfigService> Service(std::string url = {}, double readTimeout = 2,
                                                     double deadline = 5) {
        HttpRemoteConfigOptions o;
        o.url = url.empty() ? server.Url() : std::move(url);
        o.connectTimeout = 2;
        o.readTimeout = readTimeout;
        o.deadline = deadline;
        o.storedAnswer = Stored();
        auto service = std::make_unique<HttpRemoteConfigService>(std::move(o));
        service->FetchCompleted.Subscribe([this](const ConfigResponse &r) {
            answers.push_back({r, std::this_thread::get_id()});
        });
        return service;
    }

    // One fetch and its answer, which lands on the next frame: the frame waits for it.
    ConfigResponse FetchOnce(HttpRemoteConfigService &service) {
        // Counting from here instead of from zero lets one case fetch several times and still
        // check that each fetch adds exactly one answer.
        const std::size_t before = answers.size();
        service.FetchConfigs(Empty{}, Empty{});
        EXPECT_EQ(service.InFlight(), 1);
        EXPECT_EQ(answers.size(), before) << "the fetch returns at once";
        engine.Step();
        EXPECT_EQ(answers.size(), before + 1) << "one answer per fetch, on the next frame";
        EXPECT_EQ(service.InFlight(), 0);
        // EXPECT_EQ does not leave the function, so without this return a missing answer would
        // make back() read from an empty vector.
        if (answers.size() <= before)
            return {};
        EXPECT_EQ(answers.back().thread, std::this_thread::get_id()) << "on the main thread";
        return answers.back().response;
    }

    // A failed fetch answered from the stored copy, which stays as it was.
    void ExpectAnsweredFromStoredCopy(const ConfigResponse &r, const std::string &why,
                                      const std::string &stored) {
        EXPECT_EQ(r.requestOrigin, ConfigOrigin::Cached);
        EXPECT_EQ(r.status, ConfigRequestStatus::Failed);
        EXPECT_EQ(r.error, why);
        // Take compares the whole log since its last call, so the caller must drain earlier lines
        // first or they would show up here.
        EXPECT_EQ(Take(), (std::vector<std::string>{"Remote config: fetch failed: " + why,
                                                    "Remote config: using the stored answer"}));
        EXPECT_EQ(Read(Stored()), stored) << "a failed answer is never stored";
    }

    // Returns the texts logged since the previous call and moves the mark forward, so each line is
    // returned once. Cases also call it just to discard the lines of their setup steps.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const auto &l : Log::LinesSince(seen))
            out.push_back(l.text);
        seen = Log::Count();
        return out;
    }

    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string Read(const fs::path &p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // An attribute record without fields, for fetches that have nothing to tell the server.
    struct Empty {};
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(HttpConfigTest, ARemoteAnswerIsReportedAppliedAndStored) {
    server.Serve(R"({"settings": {"IsAdShow": false, "AdsBrakeTime": 30, "MaxBanner1": true}})");
    auto service = Service();
    // Before the first fetch the service already has a configuration, an empty one of default
    // origin.
    EXPECT_EQ(service->appConfig().origin(), ConfigOrigin::Default);

    const ConfigResponse r = FetchOnce(*service);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(r.status, ConfigRequestStatus::Success);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Take(), Lines{"Remote config: answer received from " + server.Url()});
    const RuntimeConfig &c = service->appConfig();
    EXPECT_EQ(c.origin(), ConfigOrigin::Remote);
    EXPECT_FALSE(c.GetBool("IsAdShow", true));
    // The fallback 52 differs from the served 30 (and the bool fallbacks from the served bools),
    // so a value that was not applied would show up as its fallback.
    EXPECT_EQ(c.GetInt("AdsBrakeTime", 52), 30);
    EXPECT_TRUE(c.GetBool("MaxBanner1", false));
    EXPECT_TRUE(c.GetBool("Missing", true));

    // The empty attribute records travel as {}.
    EXPECT_EQ(server.UserHeaders(), Lines{"{}"});
    EXPECT_EQ(server.AppHeaders(), Lines{"{}"});

    std::string error;
    // Parsing the file with the service's own parser proves that a later launch can read it back.
    auto stored = RuntimeConfig::Parse(Read(Stored()), ConfigOrigin::Cached, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->GetInt("AdsBrakeTime"), 30);
    EXPECT_FALSE(fs::exists(Stored().string() + ".tmp"));
}

TEST_F(HttpConfigTest, AFailedRequestIsAnsweredFromTheStoredCopyThenFromDefaults) {
    const std::string url = server.Url();
    server.Serve(R"({"settings": {"IsAdShow": false, "AdsBrakeTime": 30}})");
    {
        // The inner scope destroys the first service, so the second can know the answer only
        // through the file on disk.
        auto firstLaunch = Service();
        EXPECT_EQ(FetchOnce(*firstLaunch).requestOrigin, ConfigOrigin::Remote);
    }
    Take();

    // A later launch with the server gone.
    server.Stop();
    auto secondLaunch = Service(url);
    ConfigResponse r = FetchOnce(*secondLaunch);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Cached);
    EXPECT_EQ(r.status, ConfigRequestStatus::Failed);
    EXPECT_EQ(r.error, "no answer from " + url + " (Connection)");
    EXPECT_EQ(Take(), (Lines{"Remote config: fetch failed: no answer from " + url + " (Connection)",
                             "Remote config: using the stored answer"}));
    EXPECT_EQ(secondLaunch->appConfig().origin(), ConfigOrigin::Cached);
    EXPECT_EQ(secondLaunch->appConfig().GetInt("AdsBrakeTime", 52), 30);
    EXPECT_FALSE(secondLaunch->appConfig().GetBool("IsAdShow", true));

    // Nothing stored: defaults, an empty configuration.
    fs::remove(Stored());
    // The same service held the cached values a moment ago. With the file gone it must drop to
    // defaults, which shows that a failed fetch goes back to the file and does not keep what is in
    // memory.
    r = FetchOnce(*secondLaunch);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(r.status, ConfigRequestStatus::Failed);
    EXPECT_EQ(Take(), (Lines{"Remote config: fetch failed: no answer from " + url + " (Connection)",
                             "Remote config: no stored answer, using defaults"}));
    EXPECT_EQ(secondLaunch->appConfig().origin(), ConfigOrigin::Default);
    EXPECT_EQ(secondLaunch->appConfig().GetInt("AdsBrakeTime", 52), 52);
    EXPECT_TRUE(secondLaunch->appConfig().GetKeys().empty());
}

TEST_F(HttpConfigTest, ABadAnswerCountsAsAFailedRequestAndKeepsTheStoredCopy) {
    server.Serve(R"({"settings": {"AdsBrakeTime": 30}})");
    auto service = Service();
    ASSERT_EQ(FetchOnce(*service).requestOrigin, ConfigOrigin::Remote);
    const std::string stored = Read(Stored());
    Take();

    // The bodies cover cut-off JSON, a value of a wrong type, a missing "settings" object and a
    // good body sent with status 500. The last two carry 10 where the stored copy has 30, so
    // applying either would change the value read after the fetch.
    struct Case {
        const char *body;
        int status;
        std::string why;
    } cases[] = {
        {"{\"settings\": ", 200, "bad answer from " + server.Url() + ": the answer is not JSON"},
        {R"({"settings": {"AdsBrakeTime": [30]}})", 200,
         "bad answer from " + server.Url() +
             ": settings.AdsBrakeTime is not a bool, number or text"},
        {R"({"AdsBrakeTime": 10})", 200,
         "bad answer from " + server.Url() + ": the answer has no \"settings\" object"},
        {R"({"settings": {"AdsBrakeTime": 10}})", 500, "HTTP 500 from " + server.Url()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        server.Serve(c.body, c.status);
        ExpectAnsweredFromStoredCopy(FetchOnce(*service), c.why, stored);
        EXPECT_EQ(service->appConfig().GetInt("AdsBrakeTime", 52), 30);
    }
}

TEST_F(HttpConfigTest, AnUnreadableStoredCopyIsIgnored) {
    // Cut-off JSON, as an interrupted write might leave it.
    std::ofstream(Stored()) << "{ half an answ";
    server.Stop();
    auto service = Service();
    const ConfigResponse r = FetchOnce(*service);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    const Lines lines = Take();
    // The first line is the ordinary fetch failure; the next two show that the broken copy is
    // reported and then treated as if there were none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Remote config: the stored answer in " + Stored().string() +
                            " is unreadable (the answer is not JSON), ignoring it");
    EXPECT_EQ(lines[2], "Remote config: no stored answer, using defaults");
}

TEST_F(HttpConfigTest, ASlowServerRunsIntoTheReadTimeOut) {
    server.Serve(R"({"settings": {}})");
    // The handler sleeps before it returns, so no byte of the answer is sent for 600 ms. That is
    // well past the 100 ms read time-out and well short of the 5 s deadline, so the error must
    // name the read.
    server.Delay(std::chrono::milliseconds(600));
    auto service = Service({}, /*readTimeout=*/0.1);
    const ConfigResponse r = FetchOnce(*service);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(r.error, "no answer from " + server.Url() + " (Read)");
}

// The destructor must both cancel the request and give back its count of pending work, or the next
// frame would wait for an answer that has no receiver. The extra frames give a wrongly kept answer
// the chance to appear.
TEST_F(HttpConfigTest, AnAnswerStillInFlightWhenTheServiceGoesIsDropped) {
    server.Delay(std::chrono::milliseconds(100));
    {
        auto service = Service();
        service->FetchConfigs(Empty{}, Empty{});
    } // cancels the request and drops its answer
    EXPECT_EQ(pending_work::InFlight(), 0) << "nothing left for a frame to wait for";
    for (int i = 0; i < 5; ++i)
        engine.Step();
    EXPECT_TRUE(answers.empty());
}

TEST_F(HttpConfigTest, ASlowAnswerStillLandsOnTheNextFrame) {
    // Game time does not run ahead of the fetch: however long the server takes (within the
    // deadline), the answer is there on the frame after the request, every run alike.
    server.Serve(R"({"settings": {"AdsBrakeTime": 30}})");
    server.Delay(std::chrono::milliseconds(300));
    auto service = Service();
    // Step advances the frame count by one, so comparing it shows that the 300 ms wait took place
    // inside a single frame.
    const std::int64_t frame = Time::frameCount;
    EXPECT_EQ(FetchOnce(*service).requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(Time::frameCount, frame + 1);
}

TEST_F(HttpConfigTest, AHostileServerIsAFailedRequestThatIsNeverStored) {
    server.Serve(R"({"settings": {"AdsBrakeTime": 30}})");
    // The read time-out of 3 s is longer than the 1 s gap between trickled bytes, so only the
    // deadline can end that request. A first, normal answer fills the stored copy that every later
    // failure must fall back to.
    auto service = Service({}, /*readTimeout=*/3, /*deadline=*/1);
    ASSERT_EQ(FetchOnce(*service).requestOrigin, ConfigOrigin::Remote);
    const std::string stored = Read(Stored());
    Take();

    const std::string url = server.Url();
    struct Case {
        Sending sending;
        std::string why;
    } cases[] = {
        // A byte a second never trips the per-read time-out; the deadline ends it.
        {Sending::Trickle, "no complete answer from " + url + " within the 1 s deadline"},
        {Sending::Endless, "no complete answer from " + url + " within the 1 s deadline"},
        {Sending::Huge,
         "refused an answer of 104857600 bytes, over the limit of 65536 from " + url},
        {Sending::HugeChunked, "refused an answer over the limit of 65536 bytes from " + url},
        {Sending::Gzip, "refused a compressed answer (Content-Encoding: gzip) from " + url},
    };
    // Huge announces 100 * 1024 * 1024 = 104857600 bytes, so it can be refused by its length and
    // the error quotes that number. HugeChunked announces nothing, so the limit can only be
    // noticed while the body arrives, and its error has no total.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server.Send(c.sending);
        ExpectAnsweredFromStoredCopy(FetchOnce(*service), c.why, stored);
        EXPECT_EQ(service->appConfig().GetInt("AdsBrakeTime", 52), 30);
    }
    // Nothing compressed is asked for.
    for (const auto &encoding : server.AcceptEncodings())
        EXPECT_EQ(encoding, "identity");
}

TEST_F(HttpConfigTest, AnAnswerUpToTheBodyLimitIsAccepted) {
    HttpRemoteConfigOptions o;
    o.url = server.Url();
    o.bodyLimit = 100;
    o.storedAnswer = Stored();
    // The frame around the text is 23 bytes, so pad is 77 characters and the first body is exactly
    // 100 bytes. The second has one more x, making 101, and must be refused.
    const std::string pad(100 - std::string(R"({"settings": {"p": ""}})").size(), 'x');
    // The order matters: the accepted body is stored by the first pass, and the second pass is
    // answered from that copy, hence Cached and not Default.
    for (const auto &[body, origin] :
         {std::pair{R"({"settings": {"p": ")" + pad + R"("}})", ConfigOrigin::Remote},
          std::pair{R"({"settings": {"p": ")" + pad + R"(x"}})", ConfigOrigin::Cached}}) {
        SCOPED_TRACE(body.size());
        server.Serve(body);
        // Built directly because Service has no parameter for the body limit; the subscription
        // repeats what Service does, as FetchOnce relies on answers.
        HttpRemoteConfigService service(o);
        service.FetchCompleted.Subscribe([this](const ConfigResponse &r) {
            answers.push_back({r, std::this_thread::get_id()});
        });
        EXPECT_EQ(FetchOnce(service).requestOrigin, origin);
    }
}

TEST_F(HttpConfigTest, QuittingDuringATrickledFetchDoesNotWaitForTheServer) {
    server.Send(Sending::Trickle);
    // Both time limits are far above what the case allows, so neither can end the request; only
    // the destructor can.
    auto service = Service({}, /*readTimeout=*/30, /*deadline=*/60);
    service->FetchConfigs(Empty{}, Empty{});
    // The request has reached the server and its body is trickling.
    for (int i = 0; i < 5000 && server.Requests() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Without a request in progress the reset below would have nothing to cut, and the case would
    // pass without testing anything.
    ASSERT_EQ(server.Requests(), 1);
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    // Far below the 16 s of the body and the 60 s deadline: the request was cut, not waited
    // out (a hang check, not a speed check).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(pending_work::InFlight(), 0);
    engine.Step();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(fs::exists(Stored()));
}

TEST_F(HttpConfigTest, TheShippedSettingsPointAtAnAddressWhereNothingListens) {
    const Settings shipped =
        Settings::LoadFiles(fs::path(FURROW_CONTENT_DIR) / "settings.json", dir / "none.json");
    HttpRemoteConfigOptions o = HttpRemoteConfigOptions::FromSettings(shipped, dir);
    EXPECT_EQ(o.storedAnswer, Stored());
    EXPECT_GT(o.connectTimeout, 0);
    EXPECT_LE(o.connectTimeout + o.readTimeout, 10) << "a dead server must not stall the start";
    HttpRemoteConfigService service(o);
    service.FetchCompleted.Subscribe([this](const ConfigResponse &r) {
        // The thread is left empty because this case does not look at it.
        answers.push_back({r, {}});
    });
    service.FetchConfigs(Empty{}, Empty{});
    ASSERT_TRUE(StepUntil(engine, [&] { return !answers.empty(); }));
    // Default and not Cached, as the case's folder holds no stored answer.
    EXPECT_EQ(answers[0].response.requestOrigin, ConfigOrigin::Default);
}

TEST_F(HttpConfigTest, AnAddressWithAnUnreadablePortIsAFailedRequest) {
    // The port once reached httplib, which threw on the worker thread and ended the game.
    auto service = Service("http://127.0.0.1:99999999999/config");
    // FetchOnce also checks that this failure takes the normal path: it counts as in flight and is
    // reported by the next frame on the main thread.
    const ConfigResponse r = FetchOnce(*service);
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
    EXPECT_EQ(r.error, "'http://127.0.0.1:99999999999/config' is not an http address");
}

TEST(HttpRemoteConfigOptions, BadSettingsNameTheirKey) {
    // Each row breaks one rule: scheme, host, a time-out below or above its range, deadline, body
    // limit, or an unknown key. Rows that leave out deadline and body_limit still expect the error
    // about their own mistake, so leaving those two out is not what gets reported.
    struct Case {
        const char *json;
        const char *error;
    } cases[] = {
        {R"({"url": "ftp://host/x", "connect_timeout": 2, "read_timeout": 3})",
         "settings.json: services.remote_config.url must be an http:// or https:// address with "
         "a host"},
        {R"({"url": "http:///x", "connect_timeout": 2, "read_timeout": 3})",
         "settings.json: services.remote_config.url must be an http:// or https:// address with "
         "a host"},
        {R"({"url": "http://h/x", "connect_timeout": 0, "read_timeout": 3})",
         "settings.json: services.remote_config.connect_timeout must be a number from 0.1 to 60"},
        {R"({"url": "http://h/x", "connect_timeout": 2, "read_timeout": 300})",
         "settings.json: services.remote_config.read_timeout must be a number from 0.1 to 60"},
        {R"({"url": "http://h/x", "connect_timeout": 2, "read_timeout": 3, "deadline": 0})",
         "settings.json: services.remote_config.deadline must be a number from 0.1 to 60"},
        {R"({"url": "http://h/x", "connect_timeout": 2, "read_timeout": 3, "deadline": 5,
             "body_limit": 0})",
         "settings.json: services.remote_config.body_limit must be a whole number from 1 to "
         "16777216"},
        {R"({"url": "http://h/x", "connect_timeout": 2, "read_timeout": 3, "retries": 2})",
         "settings.json: services.remote_config.retries is not a setting of "
         "services.remote_config"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // nlohmann turns a braced list of pairs that start with a string into an object, so this
        // nests the row's JSON as services.remote_config, the path that the messages name.
        Settings s(
            Settings::Json{{"services", {{"remote_config", Settings::Json::parse(c.json)}}}});
        try {
            HttpRemoteConfigOptions::FromSettings(s, "/tmp");
            // Reached only when FromSettings did not throw; without it a wrongly accepted row
            // would pass silently.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError &e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(HttpRemoteConfigService, SplitUrl) {
    struct Case {
        const char *url;
        bool ok;
        const char *origin, *path;
    } cases[] = {
        {"http://127.0.0.1:8080/config", true, "http://127.0.0.1:8080", "/config"},
        {"https://example.org", true, "https://example.org", "/"},
        {"http://h:1?x=1", true, "http://h:1", "/?x=1"},
        {"http://h/a/b?x=1", true, "http://h", "/a/b?x=1"},
        {"127.0.0.1/config", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"http://:80/x", false, "", ""},
        {"http://[::1]:8080/x", true, "http://[::1]:8080", "/x"},
        // httplib would throw on these ports.
        {"http://h:99999999999/x", false, "", ""},
        {"http://h:65536/x", false, "", ""},
        {"http://h:0/x", false, "", ""},
        {"http://h:80a/x", false, "", ""},
        {"http://h:/x", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        std::string origin, path;
        EXPECT_EQ(HttpRemoteConfigService::SplitUrl(c.url, origin, path), c.ok);
        // For a refused address only the return value is checked; what the two strings then hold
        // is left open.
        if (c.ok) {
            EXPECT_EQ(origin, c.origin);
            EXPECT_EQ(path, c.path);
        }
    }
}
