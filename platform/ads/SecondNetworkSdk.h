#pragma once
// The second ad network's SDK as the game sees it: initialisation with a per-adapter status
// record, and interstitial and app-open ads that are loaded with a callback, tested with
// CanShowAd (false once shown), shown and destroyed, with six events each.
//
// Threads: the SDK delivers its callbacks and events on a thread of its own, never on the main
// thread. The game hands each one to the main thread (Engine::PostToMainThread) before its
// handler touches anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdTypes.h"

namespace fw {

// A request for one ad; the game sets nothing on it.
struct AdRequest {
    std::vector<std::string> keywords;
};

class AdError {
public:
    AdError() = default;
    AdError(int code, std::string message, std::string domain = "sim.ads")
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}
    int GetCode() const { return code_; }
    const std::string &GetMessage() const { return message_; }
    const std::string &GetDomain() const { return domain_; }

private:
    int code_ = 0;
    std::string message_;
    std::string domain_;
};

class LoadAdError : public AdError {
public:
    using AdError::AdError;
};

struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType Precision = PrecisionType::Precise;
    std::int64_t Value = 0; // micros of the currency
    std::string CurrencyCode;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
    int Latency = 0; // milliseconds
};

// Adapter class name to status, in the SDK's own order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
    const std::vector<std::pair<std::string, AdapterStatus>> &getAdapterStatusMap() const {
        return adapters;
    }
};

// A loaded full-screen ad. Its events are raised on the SDK's thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0; // false once shown or destroyed
    virtual void Show() = 0;            // main thread
    virtual void Destroy() = 0;         // releases it; it must not be used again
    virtual std::string GetAdUnitID() const = 0;

    AdEvent<> OnAdFullScreenContentOpened{"OnAdFullScreenContentOpened"};
    AdEvent<> OnAdFullScreenContentClosed{"OnAdFullScreenContentClosed"};
    AdEvent<> OnAdImpressionRecorded{"OnAdImpressionRecorded"};
    AdEvent<> OnAdClicked{"OnAdClicked"};
    AdEvent<const AdError &> OnAdFullScreenContentFailed{"OnAdFullScreenContentFailed"};
    AdEvent<const AdValue &> OnAdPaid{"OnAdPaid"};
};

class InterstitialAd : public FullScreenAd {};
class AppOpenAd : public FullScreenAd {};

class SecondNetworkSdk {
public:
    using InitCallback = std::function<void(const InitializationStatus &)>;
    // Called once with an ad and no error, an error and no ad, or (rarely) neither.
    using InterstitialLoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError *error)>;
    using AppOpenLoadCallback =
        std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError *error)>;

    virtual ~SecondNetworkSdk() = default;
    // Returns at once; `onComplete` follows once initialisation has finished.
    virtual void Initialize(InitCallback onComplete) = 0;
    virtual void LoadInterstitialAd(const std::string &adUnitId, const AdRequest &request,
                                    InterstitialLoadCallback callback) = 0;
    virtual void LoadAppOpenAd(const std::string &adUnitId, const AdRequest &request,
                               AppOpenLoadCallback callback) = 0;
};

} // namespace fw
