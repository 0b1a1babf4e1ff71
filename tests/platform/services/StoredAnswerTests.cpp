// The stored remote answer goes through the game's one JSON reader: whatever is wrong with the
// file (a number past double range, a folder, deep nesting) is a failed request answered with
// the defaults, never a crash. Also a seeded mutation loop over the answer parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "LocalConfigServer.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpRemoteConfigService.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

// Fills the two parameters of FetchConfigs with objects that carry no data.
struct Empty {};

// One kind of unusable file: make puts it at the given path, and why is the reason expected
// between the brackets of the log line.
struct StoredCase {
    std::string name;
    std::function<void(const fs::path &)> make;
    std::string why;
};

TEST(StoredAnswer, AnUnusableStoredCopyIsAFailedRequestWithDefaults) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("furrow-stored-" + std::to_string(getpid()));
    // One level is the five characters {"a": so eight levels fill columns 1 to 40. The ninth
    // brace, the first past the limit, stands at column 41, as the expected message says.
    std::string deep;
    for (int i = 0; i < 50'000; ++i)
        deep += "{\"a\":";
    const std::vector<StoredCase> cases = {
        {"1e999", [](const fs::path &f) { std::ofstream(f) << R"({"settings": {"isAd": 1e999}})"; },
         "the answer is not JSON"},
        {"a folder", [](const fs::path &f) { fs::create_directories(f); },
         "the stored answer cannot be read: it is a folder, not a file"},
        {"deep nesting", [&](const fs::path &f) { std::ofstream(f) << deep; },
         "the answer nests deeper than 8 levels (line 1, column 41)"},
        {"a list inside",
         [](const fs::path &f) { std::ofstream(f) << R"({"settings": {"a": [1]}})"; },
         "settings.a is not a bool, number or text"},
    };
    Log::SetEcho(false);
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves a folder at the very path where the third has to write a file, so
        // everything is removed between cases.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Engine engine;
        HttpRemoteConfigOptions o;
        o.url = "http://127.0.0.1:1/remote-config.json"; // nothing listens on port 1
        o.connectTimeout = 2;
        o.readTimeout = 2;
        o.storedAnswer = dir / HttpRemoteConfigService::kStoredAnswerFile;
        // The bad file is in place before the service is constructed, so it is found whichever
        // moment the service reads it.
        c.make(o.storedAnswer);
        HttpRemoteConfigService service(o);
        std::optional<ConfigResponse> answer;
        service.FetchCompleted.Subscribe([&](const ConfigResponse &r) { answer = r; });
        // Cleared after construction, so the lines checked below come from the fetch.
        Log::Clear();
        service.FetchConfigs(Empty{}, Empty{});
        // Asserted rather than expected, because the next line reads the optional.
        ASSERT_TRUE(configtest::StepUntil(engine, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->requestOrigin, ConfigOrigin::Default);
        EXPECT_TRUE(Log::Contains("Remote config: the stored answer in " + o.storedAnswer.string() +
                                  " is unreadable (" + c.why + "), ignoring it"))
            << (Log::Lines().size() > 1 ? Log::Lines()[1].text : "");
    }
    fs::remove_all(dir);
}

// Mutations of good answers: each is a config or a reason, never an exception or a crash.
TEST(RemoteAnswerFuzz, MutatedAnswersAreAConfigOrAReason) {
    const std::vector<std::string> seeds = {
        R"({"settings": {"isAd": true, "AdsBrakeTime": 52, "name": "x", "rate": 0.25}})",
        R"({"settings": {}, "meta": {"v": [1, 2, {"k": null}]}})",
        "\xEF\xBB\xBF{\"settings\": {\"u\": \"\\u00e7\\ud83d\\ude00\", \"big\": "
        "18446744073709551615}}",
    };
    // The standard fixes the output of this generator for a given seed, so each run sees the same
    // bodies and a failure can be repeated.
    std::mt19937 rng(1515);
    // Mostly characters with a meaning in JSON, plus two control bytes and two bytes that are not
    // valid UTF-8 on their own.
    const char alphabet[] = "{}[]\":,0123456789eE+-.\\utrfalsn \x01\x7f\xc3\xff";
    int parsed = 0, refused = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string body = seeds[rng() % seeds.size()];
        // Makes one to five edits and stops once the body is empty, since the remainder by a size
        // of zero is undefined.
        for (int e = 1 + static_cast<int>(rng() % 5); e > 0 && !body.empty(); --e) {
            const std::size_t at = rng() % body.size();
            switch (rng() % 4) {
            case 0:
                // The minus 1 leaves out the literal's terminating zero.
                body[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                body.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            case 2:
                body.erase(at, 1 + rng() % 3);
                break;
            default:
                // Copies up to 23 characters from this spot and inserts them before it; a drawn
                // length of 0 changes nothing.
                body.insert(at, body.substr(at, rng() % 24)); // repeats nest deeper
                break;
            }
        }
        std::string why;
        auto config = RuntimeConfig::Parse(body, ConfigOrigin::Remote, why);
        if (config) {
            ++parsed;
            // The outcomes exclude each other: a config comes with an empty reason, a refusal with
            // one that is not empty.
            EXPECT_TRUE(why.empty());
            // What was accepted round-trips through the stored form.
            std::string again;
            EXPECT_TRUE(RuntimeConfig::Parse(config->Serialize(), ConfigOrigin::Cached, again))
                << again;
        } else {
            ++refused;
            EXPECT_FALSE(why.empty()) << body;
        }
    }
    // Without these two checks, one branch of the loop could go unused and the test would still
    // pass.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
