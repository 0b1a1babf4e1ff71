/*
 * Exercises Settings, which lays an optional override file over a shipped JSON file and answers
 * typed, range-checked reads by dotted path. Tests about files write them to a temporary folder
 * and go through LoadFiles; the others parse JSON text straight into a Settings. Faults arrive as
 * SettingsError, and ErrorOf turns them into text so that the wording can be compared and not just
 * the throw. The messages start with "settings.json:" and go on to the key or the file at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/services/Settings.h"
#include "tests/TempDir.h"

using fw::Settings;
using fw::SettingsError;
namespace fs = std::filesystem;

namespace {

// Named per file, so folders of different test programs never meet.
struct TempDir : testing_files::TempDir {
    TempDir() : testing_files::TempDir("settings") {}
};

// Runs f and returns the message of the SettingsError it throws. "(no error)" makes a missing
// throw show up as a readable mismatch, while an exception of another type passes through and
// fails the test.
std::string ErrorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const SettingsError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// Objects are merged key by key at each depth, and other values are replaced. Here only
// ads.mediation.fill changes, from 1 to 0.25.
TEST(Settings, OverrideFileChangesOnlyTheKeysItNames) {
    TempDir dir;
    auto shipped =
        dir.Write("shipped.json", R"({"ads": {"mediation": {"fill": 1, "load_latency": 1.5},
                                                         "second": {"fill": 1}}, "title": "furrow"})");
    auto over = dir.Write("over.json", R"({"ads": {"mediation": {"fill": 0.25}}, "extra": true})");
    Settings s = Settings::LoadFiles(shipped, over);
    EXPECT_DOUBLE_EQ(s.Number("ads.mediation.fill", 0, 1), 0.25);
    // Replacing the whole "mediation" object would lose this key, and the read would throw because
    // it is missing.
    EXPECT_DOUBLE_EQ(s.Number("ads.mediation.load_latency", 0, 10), 1.5);
    EXPECT_DOUBLE_EQ(s.Number("ads.second.fill", 0, 1), 1);
    EXPECT_EQ(s.String("title"), "furrow");
    // Loading accepts a key the shipped file does not have; refusing unknown names is a separate
    // call, RejectUnknownKeys.
    EXPECT_TRUE(s.Bool("extra"));
}

TEST(Settings, MissingOverrideIsFineButABrokenOneIsNamed) {
    TempDir dir;
    auto shipped = dir.Write("shipped.json", R"({"a": 1})");
    EXPECT_EQ(Settings::LoadFiles(shipped, dir.path / "absent.json").Int("a", 0, 5), 1);

    auto broken = dir.Write("settings.json", R"({"a": )");
    // The fault is raised while loading, not at the first read.
    std::string e = ErrorOf([&] { Settings::LoadFiles(shipped, broken); });
    EXPECT_NE(e.find("settings.json:"), std::string::npos) << e;
    // The message prefix alone already contains "settings.json:", so the full path is checked as
    // well to prove that the broken file itself is named.
    EXPECT_NE(e.find(broken.string()), std::string::npos) << e;
    EXPECT_NE(e.find("not valid JSON"), std::string::npos) << e;

    // Only the override may be absent. A shipped file that is not there is an error.
    EXPECT_NE(
        ErrorOf([&] { Settings::LoadFiles(dir.path / "none.json", {}); }).find("cannot be read"),
        std::string::npos);
}

TEST(Settings, BadValuesNameTheirKey) {
    // "big" is read against two ranges to show that the limits in the message come from the call,
    // printed as 1 and 0.5 without trailing zeros. Nothing is converted to fit: 1.5 is not cut to
    // a whole number, and 1 is not taken as true.
    Settings s(Settings::Json::parse(R"({"n": "x", "big": 2, "i": 1.5, "neg": -3, "b": 1,
                                         "t": 4, "e": "sometimes", "o": {"k": 1}})"));
    struct Case {
        // Each read is kept as a closure, so building the table throws nothing and the fault
        // arises later, inside ErrorOf.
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
             // The message lists the allowed words in the order given here, each in quotes.
             s.OneOf("e", {"stays", "closes"});
         },
         "settings.json: e must be one of \"stays\", \"closes\""},
        {[&] { s.Number("o.missing", 0, 1); }, "settings.json: o.missing is missing"},
        // Not "is missing": the value is there, only of the wrong kind to look inside.
        {[&] { s.Number("o.k.deeper", 0, 1); }, "settings.json: o.k must be an object"},
        {[&] { s.Keys("n"); }, "settings.json: n must be an object"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);
}

TEST(Settings, GoodValuesReadBack) {
    // The value of "u" is 2 to the power 64 minus 1, the largest an unsigned 64-bit integer can
    // hold.
    Settings s(Settings::Json::parse(
        R"({"n": 0.5, "i": -4, "u": 18446744073709551615, "b": false, "o": {"z": 1, "a": 2}})"));
    EXPECT_DOUBLE_EQ(s.Number("n", 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(s.Number("i", -10, 0), -4); // an integer is a number too
    EXPECT_EQ(s.Int("i", -10, 10), -4);
    EXPECT_THROW(s.Int("u", 0, 100), SettingsError); // too big for a signed 64-bit value
    EXPECT_FALSE(s.Bool("b"));
    EXPECT_EQ(s.Keys("o"), (std::vector<std::string>{"z", "a"})) << "file order is kept";
}

// The names "com.sim" and "com.sim.MobileAds" both fit the start of the first path read here. A
// lookup that settled for "com.sim" would then search it for "MobileAds" and fail, so the longer
// name has to be tried too.
TEST(Settings, NamesMayHoldDots) {
    Settings s(Settings::Json::parse(
        R"({"adapters": {"com.sim": {"x": 1}, "com.sim.MobileAds": {"state": 2}}})"));
    EXPECT_EQ(s.Int("adapters.com.sim.MobileAds.state", 0, 5), 2);
    EXPECT_EQ(s.Int("adapters.com.sim.x", 0, 5), 1);
    EXPECT_FALSE(s.Has("adapters.com.sim.MobileAds.missing"));
    // "com" is only the beginning of two names and not a key itself, so it does not count as
    // present.
    EXPECT_FALSE(s.Has("adapters.com"));
}

// Every fault of the file itself ends as a SettingsError naming it, never a crash or a hang.
TEST(Settings, UnusableOverrideFilesAreNamed) {
    TempDir dir;
    auto shipped = dir.Write("shipped.json", R"({"ads": {"fill": 1}})");
    // A folder at the override's path must be told apart from an absent override, which is
    // accepted.
    fs::create_directories(dir.path / "folder" / "settings.json");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the file type has to be looked at before the file is opened.
    ASSERT_EQ(::mkfifo((dir.path / "settings.fifo").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        std::string message;
    };
    // A second brace straight after the first is already a syntax error, yet the expected message
    // is the one about depth: nesting is judged ahead of syntax.
    const std::string deep = std::string(50'000, '{');
    // Here each level is a proper member, so a recursive parser without a limit would descend
    // 50,000 levels.
    std::string nested = "{";
    for (int i = 0; i < 50'000; ++i)
        nested += "\"a\": {";
    // The column in the first message is where the number starts: 17 characters come before 1e999,
    // so it is 18. The number itself is beyond the largest double, about 1.8e308.
    for (const Case &c : {
             Case{
                 dir.Write("big.json", R"({"ads": {"fill": 1e999}})"),
                 "big.json is not valid JSON (line 1, column 18: number overflow parsing '1e999')"},
             Case{dir.path / "folder" / "settings.json",
                  "cannot be read: it is a folder, not a file"},
             Case{dir.path / "settings.fifo", "cannot be read: it is not a regular file"},
             Case{dir.Write("deep.json", deep), "deep.json nests deeper than 32 levels"},
             Case{dir.Write("nested.json", nested), "nested.json nests deeper than 32 levels"},
             Case{dir.Write("list.json", "[1]"), "list.json must hold one JSON object"},
         }) {
        const std::string e = ErrorOf([&] { Settings::LoadFiles(shipped, c.file); });
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the prefix and the full path.
        EXPECT_EQ(e.rfind("settings.json: " + c.file.string(), 0), 0u) << e;
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

TEST(Settings, UnknownKeysAreRefusedAtEveryLevelAlike) {
    // The misspelled names are the data under test; spelled correctly they would be on the allowed
    // lists and nothing would be refused.
    Settings s(Settings::Json::parse(
        R"({"ads": {"mediation": {}, "sedond_network": {}}, "servises": {}, "services": {"x": 1}})"));
    EXPECT_EQ(ErrorOf([&] {
                  // An empty path means the top level, and the message then has no "of ..."
                  // ending. Only direct children are checked: "services" passes although its own
                  // "x" is unknown, which takes the separate call below.
                  s.RejectUnknownKeys("", {"ads", "services"});
              }),
              "settings.json: servises is not a setting");
    EXPECT_EQ(ErrorOf([&] {
                  s.RejectUnknownKeys("ads", {"mediation", "second_network"});
              }),
              "settings.json: ads.sedond_network is not a setting of ads");
    EXPECT_EQ(ErrorOf([&] { s.RejectUnknownKeys("services", {"remote_config"}); }),
              "settings.json: services.x is not a setting of services");
    // A section that is absent has no keys to refuse.
    EXPECT_EQ(ErrorOf([&] { s.RejectUnknownKeys("absent", {}); }), "(no error)");

    Settings five(Settings::Json::parse(R"({"ads": 5})"));
    EXPECT_EQ(ErrorOf([&] { five.RejectUnknownKeys("ads", {"mediation"}); }),
              "settings.json: ads must be an object");
    // The walk stops at the first part that is not an object, so the message names "ads" and not
    // the full path as missing.
    EXPECT_EQ(ErrorOf([&] { five.Number("ads.mediation.fill", 0, 1); }),
              "settings.json: ads must be an object");
}

TEST(Settings, AnOverrideKeepsTheShippedOrderAndAppendsItsNewKeys) {
    TempDir dir;
    // The file starts with a UTF-8 byte order mark, which the loader has to skip. It sits in its
    // own literal because escapes are not processed inside a raw string.
    auto shipped = dir.Write("shipped.json", "\xEF\xBB\xBF"
                                             R"({"o": {"z": 1, "m": 2}})");
    auto over = dir.Write("over.json", R"({"o": {"b": 3, "z": 4, "a": {"k": 5}}})");
    Settings s = Settings::LoadFiles(shipped, over);
    // "z" is overwritten in place and stays first, "m" is untouched, and the new keys follow in
    // the override's own order, "b" before "a", not sorted.
    EXPECT_EQ(s.Keys("o"), (std::vector<std::string>{"z", "m", "b", "a"}));
    EXPECT_EQ(s.Int("o.z", 0, 9), 4);
    EXPECT_EQ(s.Int("o.a.k", 0, 9), 5);
}
