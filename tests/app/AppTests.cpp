#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace furrow;

TEST(AppArgs, FlagsAndErrors) {
    std::string err;
    auto o = ParseArgs({"--headless", "--data-dir", "/tmp/x", "--frames", "60"}, err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->frames, 60);
    EXPECT_FALSE(o->verbose);
    auto v = ParseArgs({"--headless", "--verbose"}, err);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->verbose);
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Bad& b : {Bad{{"--bogus"}, "unknown option '--bogus'"},
                         Bad{{"--frames"}, "--frames needs a value"},
                         Bad{{"--frames", "ten"}, "whole number"},
                         Bad{{"--frames", "-3"}, "whole number"}}) {
        err.clear();
        EXPECT_FALSE(ParseArgs(b.args, err));
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
}

TEST(Application, OpenUrlAcceptsOnlyWebAddresses) {
    fw::Engine engine;
    fw::Log::Clear();
    EXPECT_TRUE(fw::Application::OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(fw::Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(fw::Application::OpenURL("javascript:alert(1)"));
    EXPECT_EQ(fw::Application::OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(fw::Log::Contains("Refused to open address"));
}

TEST(Application, ClockCanBeFixedAndAdvanced) {
    using namespace std::chrono;
    const auto t0 = sys_days{year{2026} / 1 / 1} + hours{10};
    fw::Clock::SetFixed(t0, minutes{60});
    fw::Clock::Advance(seconds{10});
    EXPECT_EQ(fw::Clock::UtcNow(), t0 + seconds{10});
    EXPECT_EQ(fw::Clock::Now(), t0 + seconds{10} + hours{1});
    fw::Clock::UseSystem();
}
