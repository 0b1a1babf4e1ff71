/*
 * Checks the JSON-lines files that the analytics and attribution services write, by logging
 * through the real classes and parsing the result back. The fixture gives each case its own temp
 * folder and a fixed clock, so the time field can be compared as exact text. Lines turns a file
 * into one JSON value per line and Keys lists the names in file order. The last case needs no
 * files and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct EventLogTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The case name is part of the path, so cases do not share files; removing the folder
        // first clears what an aborted earlier run may have left.
        dir = fs::temp_directory_path() /
              ("furrow-eventlog-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fw::Log::SetEcho(false);
        fw::ResetProcessState();
        fw::Clock::SetFixed(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} +
                            std::chrono::hours(12) + std::chrono::milliseconds(250));
    }
    void TearDown() override {
        fw::ResetProcessState();
        fs::remove_all(dir);
    }
    // A missing file gives an empty list, while a line that is not complete JSON makes parse throw
    // and fails the case.
    std::vector<Json> Lines(const fs::path &file) {
        std::ifstream in(file);
        std::vector<Json> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(Json::parse(line));
        return out;
    }
    // The order is meaningful only because Json is ordered_json, which keeps insertion order;
    // plain nlohmann::json would sort the names and hide a wrong order in the file.
    std::vector<std::string> Keys(const Json &j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it)
            k.push_back(it.key());
        return k;
    }
};

} // namespace

TEST_F(EventLogTest, AnalyticsWritesOneFlushedLinePerEventWithParametersInOrder) {
    fw::JsonLinesAnalytics analytics(dir / "sub" / "analytics.jsonl");
    // The folder "sub" does not exist yet, so the writer has to create it. "z_first" comes first
    // on purpose: sorted names would put it last. The value 0.0 must be written with its fraction,
    // because a bare 0 would parse back as an integer.
    analytics.LogEvent("ad_impression", {{"z_first", "text"}, {"value", 0.0}, {"count", 3}});
    // Read while the writer is still open: the line must already be on disk.
    auto lines = Lines(dir / "sub" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["time"], "2024-05-01T12:00:00.250Z");
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    const Json &p = lines[0]["params"];
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"z_first", "value", "count"}));
    EXPECT_TRUE(p["value"].is_number_float()) << "a double stays a double, also at 0";
    EXPECT_EQ(p["value"].get<double>(), 0.0);
    EXPECT_TRUE(p["count"].is_number_integer());
    EXPECT_EQ(p["z_first"], "text");

    analytics.LogEvent("second", {});
    lines = Lines(dir / "sub" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "second");
    EXPECT_TRUE(lines[1]["params"].is_object());
}

TEST_F(EventLogTest, AttributionRecordsRevenueWithExtraPairsInOrder) {
    fw::JsonLinesAttribution attribution(dir / "attribution.jsonl");
    fw::AdRevenueRecord r;
    r.monetizationNetwork = "AppLovin";
    r.mediationNetwork = fw::MediationNetwork::ApplovinMax;
    r.revenue = 0.0125;
    r.currency = "USD";
    r.extra = {{"ad_unit", "abc"}, {"ad_type", "INTER"}};
    attribution.RecordAdRevenue(r);
    auto lines = Lines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const Json &l = lines[0];
    EXPECT_EQ(Keys(l),
              (std::vector<std::string>{"time", "monetization_network", "mediation_network",
                                        "mediation_network_id", "revenue", "currency", "extra"}));
    EXPECT_EQ(l["mediation_network"], "applovin_max");
    EXPECT_EQ(l["mediation_network_id"], 3);
    EXPECT_DOUBLE_EQ(l["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(Keys(l["extra"]), (std::vector<std::string>{"ad_unit", "ad_type"}));
    EXPECT_EQ(l["extra"]["ad_type"], "INTER");
}

TEST_F(EventLogTest, AnUnwritableFileLogsOnceAndNeverThrows) {
    // Opening a folder for writing fails whatever rights the test runs with, which a read-only
    // file would not guarantee for root.
    fs::create_directories(dir / "analytics.jsonl"); // a folder where the file should be
    fw::JsonLinesAnalytics analytics(dir / "analytics.jsonl");
    EXPECT_NO_THROW(analytics.LogEvent("a", {}));
    EXPECT_NO_THROW(analytics.LogEvent("b", {}));
    int warnings = 0;
    for (const auto &l : fw::Log::Lines())
        warnings += l.text.find("Could not write") != std::string::npos;
    // Two events failed, yet one warning is expected, so a lasting failure does not flood the log.
    EXPECT_EQ(warnings, 1);
}

TEST(MediationNetworkName, OutsideTheListReadsAsItsNumber) {
    EXPECT_EQ(fw::MediationNetworkName(fw::MediationNetwork::ApplovinMax), "applovin_max");
    // 99 has no name, so the function must fall back to the decimal text.
    EXPECT_EQ(fw::MediationNetworkName(static_cast<fw::MediationNetwork>(99)), "99");
}
