/*
 * These tests pin down how Settings loads JSON, merges an override over shipped values, and looks
 * up dotted keys with type and range checks. The loading tests write real files into a per-test
 * scratch directory, while the lookup tests parse JSON in memory and need no disk. Failures are
 * turned into text by a shared helper, so the exact wording of messages is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/Settings.h"

using fw::Settings;
using fw::SettingsError;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // Seed plus test name keeps different tests apart, but a second TempDir in the same test
        // would get the same path and wipe the first one's files.
        path = fs::temp_directory_path() /
               ("furrow-settings-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and name can recur in a later run, so leftovers from an interrupted one
        // are cleared first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path Write(const std::string &name, const std::string &text) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a loader.
        std::ofstream(path / name) << text;
        return path / name;
    }
};

std::string ErrorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const SettingsError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Settings, OverrideFileChangesOnlyTheKeysItNames) {
    TempDir dir;
    auto shipped =
        dir.Write("shipped.json", R"({"ads": {"mediation": {"fill": 1, "load_latency": 1.5},
                                                         "second": {"fill": 1}}, "title": "furrow"})");
    // The merge must go down into nested objects: fill drops from 1 to 0.25, yet its sibling
    // load_latency stays 1.5. A key absent from the shipped file, such as extra, is added.
    auto over = dir.Write("over.json", R"({"ads": {"mediation": {"fill": 0.25}}, "extra": true})");
    Settings s = Settings::LoadFiles(shipped, over);
    EXPECT_DOUBLE_EQ(s.Number("ads.mediation.fill", 0, 1), 0.25);
    EXPECT_DOUBLE_EQ(s.Number("ads.mediation.load_latency", 0, 10), 1.5);
    EXPECT_DOUBLE_EQ(s.Number("ads.second.fill", 0, 1), 1);
    EXPECT_EQ(s.String("title"), "furrow");
    EXPECT_TRUE(s.Bool("extra"));
}

TEST(Settings, MissingOverrideIsFineButABrokenOneIsNamed) {
    TempDir dir;
    auto shipped = dir.Write("shipped.json", R"({"a": 1})");
    EXPECT_EQ(Settings::LoadFiles(shipped, dir.path / "absent.json").Int("a", 0, 5), 1);

    auto broken = dir.Write("settings.json", R"({"a": )");
    std::string e = ErrorOf([&] { Settings::LoadFiles(shipped, broken); });
    EXPECT_NE(e.find("settings.json:"), std::string::npos) << e;
    EXPECT_NE(e.find(broken.string()), std::string::npos) << e;
    EXPECT_NE(e.find("not valid JSON"), std::string::npos) << e;

    // Unlike the override, the shipped file is required, so its absence is an error.
    EXPECT_NE(ErrorOf([&] { Settings::LoadFiles(dir.path / "none.json", {}); }).find("cannot read"),
              std::string::npos);
}

TEST(Settings, BadValuesNameTheirKey) {
    Settings s(Settings::Json::parse(R"({"n": "x", "big": 2, "i": 1.5, "neg": -3, "b": 1,
                                         "t": 4, "e": "sometimes", "o": {"k": 1}})"));
    struct Case {
        // The lambdas hold s by reference and run only in the loop below, so s must outlive the
        // table.
        std::function<void()> read;
        std::string message;
    } cases[] = {
        {[&] { s.Number("n", 0, 1); }, "settings.json: n must be a number from 0 to 1"},
        {[&] { s.Number("big", 0, 1); }, "settings.json: big must be a number from 0 to 1"},
        {[&] { s.Number("big", 0, 0.5); }, "settings.json: big must be a number from 0 to 0.5"},
        {[&] { s.Int("i", 0, 10); }, "settings.json: i must be a whole number from 0 to 10"},
        {[&] { s.Int("neg", 0, 10); }, "settings.json: neg must be a whole number from 0 to 10"},
        {[&] { s.Bool("b"); }, "settings.json: b must be true or false"},
        {[&] { s.String("t"); }, "settings.json: t must be a text in double quotes"},
        {[&] {
             s.OneOf("e", {"stays", "closes"});
         },
         "settings.json: e must be one of \"stays\", \"closes\""},
        {[&] { s.Number("o.missing", 0, 1); }, "settings.json: o.missing is missing"},
        {[&] { s.Number("o.k.deeper", 0, 1); }, "settings.json: o.k.deeper is missing"},
        {[&] { s.Keys("n"); }, "settings.json: n must be an object"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);
}

TEST(Settings, GoodValuesReadBack) {
    Settings s(Settings::Json::parse(
        R"({"n": 0.5, "i": -4, "u": 18446744073709551615, "b": false, "o": {"z": 1, "a": 2}})"));
    EXPECT_DOUBLE_EQ(s.Number("n", 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(s.Number("i", -10, 0), -4); // an integer is a number too
    EXPECT_EQ(s.Int("i", -10, 10), -4);
    EXPECT_THROW(s.Int("u", 0, 100), SettingsError); // too big for a signed 64-bit value
    EXPECT_FALSE(s.Bool("b"));
    // Keys sorted by name would come back as a, z.
    EXPECT_EQ(s.Keys("o"), (std::vector<std::string>{"z", "a"})) << "file order is kept";
}

TEST(Settings, NamesMayHoldDots) {
    Settings s(Settings::Json::parse(
        R"({"adapters": {"com.sim": {"x": 1}, "com.sim.MobileAds": {"state": 2}}})"));
    // Both "com.sim" and "com.sim.MobileAds" fit the start of this path. Settling for the shorter
    // name would look for MobileAds inside {"x": 1} and fail, so the longer name must be tried
    // too.
    EXPECT_EQ(s.Int("adapters.com.sim.MobileAds.state", 0, 5), 2);
    EXPECT_EQ(s.Int("adapters.com.sim.x", 0, 5), 1);
    EXPECT_FALSE(s.Has("adapters.com.sim.MobileAds.missing"));
    // "com" is only part of a name, not a key itself, so it does not count as present.
    EXPECT_FALSE(s.Has("adapters.com"));
}
