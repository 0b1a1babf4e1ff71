/*
 * Separates the code that reports events from where they end up: callers build a list of
 * AnalyticsParameter and pass it to AnalyticsService, and the JSON Lines version is one
 * implementation of that interface.
 */
#pragma once
// Analytics: one named event with typed parameters, in the order given. Fire and forget.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "JsonLinesFile.h"

namespace fw {

struct AnalyticsParameter {
    using Value = std::variant<std::string, double, std::int64_t>;
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    // v must not be null, since a std::string is built from it.
    AnalyticsParameter(std::string n, const char *v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    // Without this overload an int would be ambiguous between double and int64. An unsigned value
    // still is, so cast it to std::int64_t.
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    std::string name;
    Value value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // The name is a view and the list a reference; an implementation that works later must copy
    // both.
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter> &parameters) = 0;
};

// Shipped: one line per event, {"time":..., "event":NAME, "params":{...in order...}}.
class JsonLinesAnalytics : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter> &parameters) override;
    const std::filesystem::path &File() const { return file_.File(); }

private:
    JsonLinesFile file_;
};

} // namespace fw
