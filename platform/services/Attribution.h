#pragma once
// Attribution: ad revenue records (which network earned what, through which mediation).
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JsonLinesFile.h"

namespace fw {

// The attribution service's number for the mediation network the game reports revenue through.
enum class MediationNetwork {
    ApplovinMax = 3,
};
// "applovin_max"; the number as text for a value outside the list.
std::string MediationNetworkName(MediationNetwork network);

struct AdRevenueRecord {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
    double revenue = 0;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> extra; // in order
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void RecordAdRevenue(const AdRevenueRecord &record) = 0;
};

// Shipped: one line per record, {"time", "monetization_network", "mediation_network",
// "mediation_network_id", "revenue", "currency", "extra": {...in order...}}.
class JsonLinesAttribution : public AttributionService {
public:
    explicit JsonLinesAttribution(std::filesystem::path file) : file_(std::move(file)) {}
    void RecordAdRevenue(const AdRevenueRecord &record) override;
    const std::filesystem::path &File() const { return file_.File(); }

private:
    JsonLinesFile file_;
};

} // namespace fw
