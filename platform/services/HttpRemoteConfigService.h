#pragma once
// The remote-configuration service we ship: each fetch is an HTTP GET of a JSON answer
// ({"settings": {...}}, see RuntimeConfig::Parse) on a worker thread, with explicit connect and
// read time-outs so a dead server cannot stall the start. The answer is handed to the main
// thread (Engine::PostToMainThread) and reported there at the start of a later frame. A good
// answer is stored on disk; a failed request (no connection, a time-out, an HTTP error, an
// answer that is not JSON or not of that form) is answered from the stored copy with origin
// Cached, or with origin Default when there is none. Each outcome is logged on the main thread,
// just before FetchCompleted is raised.
//
// The user and app attribute records travel as compact JSON in the request headers
// "X-User-Attributes" and "X-App-Attributes".
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RemoteConfigService.h"
#include "platform/engine/Log.h"

namespace fw {

class Settings;

struct HttpRemoteConfigOptions {
    std::string url;             // "http://127.0.0.1:8080/config" (http or https)
    double connectTimeout = 2.0; // seconds
    double readTimeout = 3.0;    // seconds
    // Where the last good answer is kept; empty: nothing is stored or read back.
    std::filesystem::path storedAnswer;

    // Reads "services.remote_config" (url, connect_timeout, read_timeout); throws SettingsError
    // naming a bad key.
    static HttpRemoteConfigOptions FromSettings(const Settings &settings,
                                                const std::filesystem::path &dataDir);
};

class HttpRemoteConfigService : public RemoteConfigService {
public:
    explicit HttpRemoteConfigService(HttpRemoteConfigOptions options);
    // Waits for the requests in flight (at most their time-outs); their answers are dropped.
    ~HttpRemoteConfigService() override;

    void Fetch(const ConfigAttributes &user, const ConfigAttributes &app) override;

    const HttpRemoteConfigOptions &Options() const { return options_; }
    // Fetches whose answer has not been reported yet. Main thread.
    int InFlight() const { return inFlight_; }

    // "http://host:port/path?q" into "http://host:port" and "/path?q" (path "/" when none).
    // False when the address is not http or https, has no host or a port outside 1 to 65535.
    static bool SplitUrl(const std::string &url, std::string &schemeHostPort, std::string &path);
    // The file name of the stored answer in the data folder.
    static constexpr const char *kStoredAnswerFile = "remote_config.json";

private:
    struct Outcome {
        RuntimeConfig config;
        ConfigResponse response;
        std::vector<std::pair<LogLevel, std::string>> lines;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    // On a worker thread.
    Outcome Request(const std::string &user, const std::string &app);
    void Store(const RuntimeConfig &config, Outcome &out);
    std::optional<RuntimeConfig> LoadStored(Outcome &out);
    void JoinFinished();

    HttpRemoteConfigOptions options_;
    std::mutex storeMutex_; // two fetches may overlap
    std::vector<Worker> workers_;
    int inFlight_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace fw
