/*
 * Turns analytics events and ad revenue records into JSON text and appends them to a file, one
 * object per line. LogEvent and RecordAdRevenue build an ordered object stamped by UtcTimestamp,
 * and Line turns it into text for Append, which opens the file on first use and holds the mutex
 * throughout the write.
 */
#include <ctime>

#include <nlohmann/json.hpp>

#include "Analytics.h"
#include "Attribution.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace fw {

namespace {

std::string Line(const nlohmann::ordered_json &object) {
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void JsonLinesFile::Append(const std::string &text) {
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) {
        // An error creating the folder is not checked here; it shows up as a failed open below.
        std::error_code ec;
        if (file_.has_parent_path())
            std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::app | std::ios::binary);
    }
    if (out_.is_open()) {
        out_ << text << '\n';
        out_.flush();
    }
    if (!out_.is_open() || !out_) {
        // Logs only the first of consecutive failures; a successful write rearms the warning.
        // Closing makes the next call try to open the file again.
        if (!failing_)
            Log::Warning("Could not write to " + file_.string());
        failing_ = true;
        out_.close();
        return;
    }
    failing_ = false;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = Clock::UtcNow();
    auto secs = time_point_cast<seconds>(now);
    // The cast truncates towards zero, so a time before 1970 rounds up: -0.25 s becomes 0, is
    // moved to -1 s, and leaves 750 ms.
    if (secs > now)
        secs -= seconds(1);
    auto ms = duration_cast<milliseconds>(now - secs).count();
    std::time_t t = system_clock::to_time_t(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

void JsonLinesAnalytics::LogEvent(std::string_view name,
                                  const std::vector<AnalyticsParameter> &parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated parameter name keeps the last value.
    for (const auto &p : parameters)
        std::visit([&](const auto &v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    file_.Append(Line(line));
}

std::string MediationNetworkName(MediationNetwork network) {
    if (network == MediationNetwork::ApplovinMax)
        return "applovin_max";
    return std::to_string(static_cast<int>(network));
}

void JsonLinesAttribution::RecordAdRevenue(const AdRevenueRecord &record) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    for (const auto &[k, v] : record.extra)
        extra[k] = v;
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["monetization_network"] = record.monetizationNetwork;
    line["mediation_network"] = MediationNetworkName(record.mediationNetwork);
    line["mediation_network_id"] = static_cast<int>(record.mediationNetwork);
    line["revenue"] = record.revenue;
    line["currency"] = record.currency;
    line["extra"] = std::move(extra);
    file_.Append(Line(line));
}

} // namespace fw
