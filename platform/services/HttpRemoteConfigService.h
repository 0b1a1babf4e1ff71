#pragma once
// The remote-configuration service we ship: each fetch is an HTTP GET of a JSON answer
// ({"settings": {...}}, see RuntimeConfig::Parse) on a worker thread. The whole request
// (connection, headers and body) has a deadline and the body a size limit, so a dead, slow or
// hostile server cannot stall the start or fill the memory; nothing compressed is asked for or
// accepted. The answer is handed to the main thread (Engine::PostToMainThread) and reported
// there at the start of a later frame; the fetch is a PendingJob until then, so a headless run
// sees it on a defined frame. A good answer is stored on disk; a failed request (no
// connection, the deadline, an HTTP error, an answer too large, compressed, not JSON or not of
// that form) is answered from the stored copy with origin Cached, or with origin Default when
// there is none, and is never stored. Each outcome is logged on the main thread, just before
// FetchCompleted is raised.
//
// The user and app attribute records travel as compact JSON in the request headers
// "X-User-Attributes" and "X-App-Attributes".
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteConfigService.h"

namespace fw {

class Settings;

struct HttpRemoteConfigOptions {
    std::string url;                   // "http://127.0.0.1:8080/config" (http or https)
    double connectTimeout = 2.0;       // seconds
    double readTimeout = 3.0;          // seconds, per read
    double deadline = 5.0;             // seconds for the whole request
    std::size_t bodyLimit = 64 * 1024; // bytes
    // Where the last good answer is kept; empty: nothing is stored or read back.
    std::filesystem::path storedAnswer;

    // Reads "services.remote_config" (url, connect_timeout, read_timeout, deadline,
    // body_limit); throws SettingsError naming a bad key.
    static HttpRemoteConfigOptions FromSettings(const Settings &settings,
                                                const std::filesystem::path &dataDir);
};

class HttpRemoteConfigService : public RemoteConfigService {
public:
    explicit HttpRemoteConfigService(HttpRemoteConfigOptions options);
    // Cancels the requests in flight and waits for them for at most about a second, whatever
    // the server does; their answers are dropped.
    ~HttpRemoteConfigService() override;

    void Fetch(const ConfigAttributes &user, const ConfigAttributes &app) override;

    const HttpRemoteConfigOptions &Options() const;
    // Fetches whose answer has not been reported yet. Main thread.
    int InFlight() const { return inFlight_; }

    // "http://host:port/path?q" into "http://host:port" and "/path?q" (path "/" when none).
    // False when the address is not http or https, has no host or a port outside 1 to 65535.
    static bool SplitUrl(const std::string &url, std::string &schemeHostPort, std::string &path);
    // The file name of the stored answer in the data folder.
    static constexpr const char *kStoredAnswerFile = "remote_config.json";

    struct Shared; // what the workers share with the service; outlives it while they run
    struct Fetching;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<Fetching> fetching;
    };
    void JoinFinished();

    std::shared_ptr<Shared> shared_;
    std::vector<Worker> workers_;
    int inFlight_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace fw
