// The remote-configuration answer (its form, typed reads with defaults), the asynchronous
// operation the game services return, and the services' event list.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AsyncOperation.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceEvent.h"

using namespace fw;

namespace {

// Parses body as a remote answer and records a test failure when it is refused. The empty default
// config returned in that case lets the caller run on instead of reading an optional that holds
// nothing.
RuntimeConfig ParseOk(const std::string &body) {
    std::string error;
    auto config = RuntimeConfig::Parse(body, ConfigOrigin::Remote, error);
    EXPECT_TRUE(config.has_value()) << body << ": " << error;
    return config.value_or(RuntimeConfig());
}

} // namespace

// Reads each key through all four getters, so one row shows both the read that fits the stored
// type and the defaults the other reads fall back to.
TEST(RuntimeConfig, TypedReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
    const RuntimeConfig c = ParseOk(R"({"settings": {"on": true, "off": false, "n": 60, "neg": -3,
        "big": 3000000000, "whole": 60.0, "frac": 0.5, "text": "hi", "one": 1}})");
    EXPECT_EQ(c.origin(), ConfigOrigin::Remote);
    struct Case {
        const char *key;
        // With a default of true only "off" proves that a stored bool was read; "on" would look
        // the same either way.
        bool asBool;        // read with default true
        // 3000000000 is above 2147483647, so the read gives 7 instead of a wrapped number. A value
        // written as 60.0 gives 7 as well, although it has no fraction.
        std::int32_t asInt; // read with default 7
        // Whole numbers widen here: "n" reads as 60, and "big" as 3e9 where the integer read had
        // to give up.
        double asFloat;     // read with default -1
        std::string asText; // read with default "d"
    } cases[] = {
        {"on", true, 7, -1, "d"},      {"off", false, 7, -1, "d"},
        {"n", true, 60, 60, "d"},      {"neg", true, -3, -3, "d"},
        {"big", true, 7, 3e9, "d"},  // beyond 32 bits
        {"whole", true, 7, 60, "d"}, // not a whole-number value
        {"frac", true, 7, 0.5, "d"},   {"text", true, 7, -1, "hi"},
        {"one", true, 1, 1, "d"}, // a number is not a bool
        {"missing", true, 7, -1, "d"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(c.GetBool(k.key, true), k.asBool);
        EXPECT_EQ(c.GetInt(k.key, 7), k.asInt);
        EXPECT_EQ(c.GetFloat(k.key, -1), k.asFloat);
        EXPECT_EQ(c.GetString(k.key, "d"), k.asText);
    }
    // The table read "one" with a default of true, which looks the same as turning 1 into true. A
    // default of false tells the two apart.
    EXPECT_FALSE(c.GetBool("one", false));
    // A key that holds false still counts as present.
    EXPECT_TRUE(c.HasKey("off"));
    EXPECT_FALSE(c.HasKey("missing"));
    // Nine keys were in the body. Asking for "missing" above did not add a tenth.
    EXPECT_EQ(c.GetKeys().size(), 9u);

    // A config that was never parsed reports the Default origin and holds no keys, so each read
    // gives what the caller passed in.
    const RuntimeConfig empty;
    EXPECT_EQ(empty.origin(), ConfigOrigin::Default);
    EXPECT_TRUE(empty.GetBool("on", true));
    EXPECT_EQ(empty.GetInt("n", 52), 52);
}

TEST(RuntimeConfig, AnAnswerOfAnotherFormIsRefusedWithItsReason) {
    // The bodies fail at three stages: JSON syntax, a missing or wrongly typed "settings" object,
    // then a single value. One bad value refuses the whole answer, so a good "a" next to a null
    // "b" still gives no config, and the reason names settings.b.
    struct Case {
        const char *body;
        const char *error;
    } cases[] = {
        {"", "the answer is not JSON"},
        {"<html>502 Bad Gateway</html>", "the answer is not JSON"},
        {R"({"settings": {"a": true})", "the answer is not JSON"},
        {"[1, 2]", "the answer has no \"settings\" object"},
        {R"({"IsAdShow": true})", "the answer has no \"settings\" object"},
        {R"({"settings": [true]})", "the answer has no \"settings\" object"},
        {R"({"settings": {"a": [1]}})", "settings.a is not a bool, number or text"},
        {R"({"settings": {"a": {"b": 1}}})", "settings.a is not a bool, number or text"},
        {R"({"settings": {"a": true, "b": null}})", "settings.b is not a bool, number or text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        // Declared inside the loop, so a reason left by an earlier case cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(RuntimeConfig::Parse(c.body, ConfigOrigin::Remote, error).has_value());
        EXPECT_EQ(error, c.error);
    }
    // Extra top-level members are allowed; only "settings" is read.
    EXPECT_TRUE(ParseOk(R"({"version": 3, "settings": {}})").GetKeys().empty());
}

TEST(RuntimeConfig, ASerializedAnswerReadsBackTheSame) {
    const RuntimeConfig c = ParseOk(R"({"settings": {"a": true, "n": 5, "t": "x", "f": 1.5}})");
    std::string error;
    // The origin is not part of the serialized text. The caller states it at each parse, which is
    // why Remote turns into Cached here.
    auto back = RuntimeConfig::Parse(c.Serialize(), ConfigOrigin::Cached, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->origin(), ConfigOrigin::Cached);
    EXPECT_TRUE(back->GetBool("a"));
    EXPECT_EQ(back->GetInt("n"), 5);
    EXPECT_EQ(back->GetString("t"), "x");
    // 1.5 has an exact binary form, so plain equality holds after the trip through text.
    EXPECT_EQ(back->GetFloat("f"), 1.5);
}

TEST(AsyncOperation, ContinuationsRunOnceAtCompletionOrAtOnceWhenAlreadyDone) {
    Log::SetEcho(false);
    // Clears earlier lines, so the later search for "boom" can only find what this test logged.
    Log::Clear();
    AsyncOperation op;
    std::vector<std::string> seen;
    op.OnDone([&](const AsyncOperation &o) { seen.push_back(o.Failed() ? "failed" : "ok"); });
    // Stands between two working continuations: the throw has to be caught around each one, or the
    // third would not run.
    op.OnDone([](const AsyncOperation &) { throw std::runtime_error("boom"); });
    op.OnDone([&](const AsyncOperation &) { seen.push_back("after the failing one"); });
    EXPECT_FALSE(op.IsDone());
    EXPECT_TRUE(seen.empty());

    op.Complete();
    // If this counted, the stored continuations would run a second time and "failed" would show up
    // in seen.
    op.Fail("too late"); // the first completion counts
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Failed());
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "after the failing one"}));
    EXPECT_TRUE(Log::Contains("boom")) << "a failing continuation is one error line";

    // The operation is already complete, so the continuation runs inside this call and needs no
    // engine step.
    op.OnDone([&](const AsyncOperation &) { seen.push_back("late"); });
    EXPECT_EQ(seen.back(), "late");

    auto failed = AsyncOperation::FailedWith("");
    EXPECT_TRUE(failed->Failed());
    EXPECT_EQ(failed->Error(), "unknown error") << "a failure always says something";
}

TEST(StandInGameServices, SucceedsAtOnceOrFailsWithTheGivenText) {
    StandInGameServices ok;
    auto a = ok.Initialize();
    EXPECT_TRUE(a->IsDone());
    EXPECT_FALSE(a->Failed());
    StandInGameServices broken("no account");
    auto b = broken.Initialize();
    EXPECT_TRUE(b->Failed());
    EXPECT_EQ(b->Error(), "no account");
    // A failed attempt is counted too.
    EXPECT_EQ(broken.Initializations(), 1);
}

TEST(ServiceEvent, AHandlerBoundToADestroyedOwnerIsSkippedAndDropped) {
    Log::SetEcho(false);
    Engine engine;
    ServiceEvent<int> event("Test.Event");
    std::vector<std::string> calls;
    GameObject *owner = GameObject::Create("Owner");
    event.Subscribe(*owner, [&](int v) { calls.push_back("owned " + std::to_string(v)); });
    // Throws at both raises and still stays subscribed: a failure does not unsubscribe a handler,
    // only the end of its owner does.
    event.Subscribe([](int) { throw std::runtime_error("handler failed"); });
    event.Subscribe([&](int v) { calls.push_back("free " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned 1", "free 1"}));

    Destroy(owner);
    // The step lets the destruction finish before the event is raised again.
    engine.Step();
    event.Raise(2);
    EXPECT_EQ(calls.back(), "free 2");
    // Two calls from the first raise and one from the second, so "owned 2" was not recorded.
    EXPECT_EQ(calls.size(), 3u);
    // Three handlers were subscribed and the owner's was dropped; the throwing one and the free
    // one remain.
    EXPECT_EQ(event.Count(), 2u);
}
