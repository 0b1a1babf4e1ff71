#include "HttpRemoteConfigService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <httplib.h>

#include "Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"

namespace fw {

namespace {

constexpr const char *kSection = "services.remote_config";
using SteadyClock = std::chrono::steady_clock;

// httplib takes whole seconds and microseconds.
std::pair<time_t, time_t> SecondsAndMicros(double seconds) {
    const double whole = std::floor(seconds);
    return {static_cast<time_t>(whole), static_cast<time_t>(std::lround((seconds - whole) * 1e6))};
}

std::string Seconds(double s) {
    return Settings::FormatNumber(s) + " s";
}

} // namespace

HttpRemoteConfigOptions
HttpRemoteConfigOptions::FromSettings(const Settings &s, const std::filesystem::path &dataDir) {
    const std::string section = kSection;
    for (const auto &k : s.Keys(section))
        if (k != "url" && k != "connect_timeout" && k != "read_timeout" && k != "deadline" &&
            k != "body_limit")
            Settings::Fail(section + "." + k, "is not a setting of " + section);
    HttpRemoteConfigOptions o;
    o.url = s.String(section + ".url");
    std::string origin, path;
    if (!HttpRemoteConfigService::SplitUrl(o.url, origin, path))
        Settings::Fail(section + ".url", "must be an http:// or https:// address with a host");
    o.connectTimeout = s.Number(section + ".connect_timeout", 0.1, 60);
    o.readTimeout = s.Number(section + ".read_timeout", 0.1, 60);
    o.deadline = s.Number(section + ".deadline", 0.1, 60);
    o.bodyLimit = static_cast<std::size_t>(s.Int(section + ".body_limit", 1, 16 * 1024 * 1024));
    o.storedAnswer = dataDir / HttpRemoteConfigService::kStoredAnswerFile;
    return o;
}

// ---- shared with the workers ---------------------------------------------------------------

struct HttpRemoteConfigService::Shared {
    explicit Shared(HttpRemoteConfigOptions o) : options(std::move(o)) {}
    const HttpRemoteConfigOptions options;
    std::mutex storeMutex; // two fetches may overlap
};

// One request in flight. `mutex` guards everything below it; the worker and the deadline
// watch touch only this and Shared, never the service, so a worker left behind at quit is safe.
struct HttpRemoteConfigService::Fetching {
    std::mutex mutex;
    std::condition_variable changed;
    httplib::Client *client = nullptr; // while the request runs
    bool cancelled = false;            // the service is gone
    bool requestDone = false;
    bool timedOut = false;
    bool finished = false; // the worker has nothing left to do
    PendingJob job;

    // Under `mutex`: shuts the connection, so a blocked read returns at once.
    void StopClient() {
        if (client)
            client->stop();
    }
};

namespace {

using Shared = HttpRemoteConfigService::Shared;
using Fetching = HttpRemoteConfigService::Fetching;

struct Outcome {
    RuntimeConfig config;
    ConfigResponse response;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

void Store(Shared &shared, const RuntimeConfig &config, Outcome &out) {
    const auto &stored = shared.options.storedAnswer;
    if (stored.empty())
        return;
    std::lock_guard lock(shared.storeMutex);
    // Written aside and renamed over, so a crash never leaves half an answer behind.
    std::filesystem::path temp = stored;
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(stored.parent_path(), ec);
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << config.Serialize();
        file.flush();
        if (!file) {
            out.lines.emplace_back(LogLevel::Warning,
                                   "Remote config: could not store the answer in " +
                                       stored.string());
            return;
        }
    }
    std::filesystem::rename(temp, stored, ec);
    if (ec)
        out.lines.emplace_back(LogLevel::Warning, "Remote config: could not store the answer in " +
                                                      stored.string() + ": " + ec.message());
}

std::optional<RuntimeConfig> LoadStored(Shared &shared, Outcome &out) {
    const auto &stored = shared.options.storedAnswer;
    if (stored.empty())
        return std::nullopt;
    std::lock_guard lock(shared.storeMutex);
    std::string text, why;
    std::error_code ec;
    if (!std::filesystem::exists(stored, ec))
        return std::nullopt;
    try {
        text = ReadRegularFile(stored, "the stored answer", 16u << 20);
    } catch (const JsonFileError &e) {
        why = e.what();
    }
    auto config =
        why.empty() ? RuntimeConfig::Parse(text, ConfigOrigin::Cached, why) : std::nullopt;
    if (!config)
        out.lines.emplace_back(LogLevel::Warning, "Remote config: the stored answer in " +
                                                      stored.string() + " is unreadable (" + why +
                                                      "), ignoring it");
    return config;
}

void ConfigureClient(httplib::Client &client, const HttpRemoteConfigOptions &o) {
    const auto [connectSec, connectUsec] = SecondsAndMicros(std::min(o.connectTimeout, o.deadline));
    const auto [readSec, readUsec] = SecondsAndMicros(o.readTimeout);
    client.set_connection_timeout(connectSec, connectUsec);
    client.set_read_timeout(readSec, readUsec);
    client.set_write_timeout(readSec, readUsec);
    // A compressed answer could inflate far past the body limit: none is asked for, and one
    // that comes anyway is refused rather than inflated.
    client.set_decompress(false);
}

// The GET, stopped as soon as the answer shows it is compressed or over `limit` bytes, with
// `refused` saying which.
httplib::Result GetWithin(httplib::Client &client, const std::string &path,
                          const httplib::Headers &headers, std::size_t limit, std::string &body,
                          std::string &refused) {
    return client.Get(
        path, headers,
        [&](const httplib::Response &r) {
            const std::string encoding = r.get_header_value("Content-Encoding");
            if (!encoding.empty() && encoding != "identity") {
                refused = "a compressed answer (Content-Encoding: " + encoding + ")";
                return false;
            }
            if (r.has_header("Content-Length")) {
                const std::string length = r.get_header_value("Content-Length");
                if (length.size() > 19 || std::stoull("0" + length) > limit) {
                    refused = "an answer of " + length + " bytes, over the limit of " +
                              std::to_string(limit);
                    return false;
                }
            }
            return true;
        },
        [&](const char *data, std::size_t size) {
            if (body.size() + size > limit) {
                refused = "an answer over the limit of " + std::to_string(limit) + " bytes";
                return false;
            }
            body.append(data, size);
            return true;
        });
}

// Why a finished GET brought no usable answer; empty when it did.
std::string FetchFailure(const HttpRemoteConfigOptions &o, const httplib::Result &res,
                         bool cancelled, bool timedOut, const std::string &refused) {
    if (cancelled)
        return "cancelled";
    if (timedOut)
        return "no complete answer from " + o.url + " within the " + Seconds(o.deadline) +
               " deadline";
    if (!refused.empty())
        return "refused " + refused + " from " + o.url;
    if (!res)
        return "no answer from " + o.url + " (" + httplib::to_string(res.error()) + ")";
    if (res->status != 200)
        return "HTTP " + std::to_string(res->status) + " from " + o.url;
    return {};
}

// The GET itself. Returns the body, or nothing with `failure` set.
std::optional<std::string> Get(Shared &shared, Fetching &fetching, const std::string &user,
                               const std::string &app, std::string &failure) {
    const HttpRemoteConfigOptions &o = shared.options;
    std::string schemeHostPort, path;
    if (!HttpRemoteConfigService::SplitUrl(o.url, schemeHostPort, path)) {
        failure = "'" + o.url + "' is not an http address";
        return std::nullopt;
    }
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(o.deadline));
    httplib::Client client(schemeHostPort);
    ConfigureClient(client, o);
    const httplib::Headers headers = {
        {"X-User-Attributes", user}, {"X-App-Attributes", app}, {"Accept-Encoding", "identity"}};

    {
        std::lock_guard lock(fetching.mutex);
        if (fetching.cancelled)
            return std::nullopt;
        fetching.client = &client;
    }
    // The read time-out is per read: a server trickling bytes never trips it. The watch
    // shuts the connection at the deadline, headers and body alike.
    std::thread watch([&fetching, deadline] {
        std::unique_lock lock(fetching.mutex);
        if (!fetching.changed.wait_until(
                lock, deadline, [&] { return fetching.requestDone || fetching.cancelled; })) {
            fetching.timedOut = true;
            fetching.StopClient();
        }
    });

    std::string body, refused;
    httplib::Result res = GetWithin(client, path, headers, o.bodyLimit, body, refused);

    bool timedOut = false, cancelled = false;
    {
        std::lock_guard lock(fetching.mutex);
        fetching.client = nullptr;
        fetching.requestDone = true;
        // A read that gave up just as the deadline passed ran into the deadline all the same.
        timedOut = fetching.timedOut || (!res && SteadyClock::now() >= deadline);
        cancelled = fetching.cancelled;
    }
    fetching.changed.notify_all();
    watch.join();

    if (std::string why = FetchFailure(o, res, cancelled, timedOut, refused); !why.empty()) {
        failure = std::move(why);
        return std::nullopt;
    }
    return body;
}

Outcome Request(Shared &shared, Fetching &fetching, const std::string &user,
                const std::string &app) {
    Outcome out;
    const std::string &url = shared.options.url;
    std::string failure;
    // Whatever the client throws on this thread would end the game: it is a failed request.
    try {
        if (auto body = Get(shared, fetching, user, app, failure)) {
            std::string why;
            if (auto config = RuntimeConfig::Parse(*body, ConfigOrigin::Remote, why)) {
                Store(shared, *config, out);
                out.lines.emplace_back(LogLevel::Info,
                                       "Remote config: answer received from " + url);
                out.config = std::move(*config);
                out.response = {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}};
                return out;
            }
            failure = "bad answer from " + url + ": " + why;
        }
    } catch (const std::exception &e) {
        failure = "request to " + url + " failed: " + e.what();
    }

    out.lines.emplace_back(LogLevel::Warning, "Remote config: fetch failed: " + failure);
    if (auto stored = LoadStored(shared, out)) {
        out.lines.emplace_back(LogLevel::Info, "Remote config: using the stored answer");
        out.config = std::move(*stored);
        out.response = {ConfigOrigin::Cached, ConfigRequestStatus::Failed, failure};
    } else {
        out.lines.emplace_back(LogLevel::Info, "Remote config: no stored answer, using defaults");
        out.response = {ConfigOrigin::Default, ConfigRequestStatus::Failed, failure};
    }
    return out;
}

} // namespace

// ---- the service ---------------------------------------------------------------------------

HttpRemoteConfigService::HttpRemoteConfigService(HttpRemoteConfigOptions options)
    : shared_(std::make_shared<Shared>(std::move(options))) {}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    alive_.reset(); // answers already queued for the main thread are dropped
    for (auto &w : workers_) {
        std::lock_guard lock(w.fetching->mutex);
        w.fetching->cancelled = true;
        w.fetching->job.Done(); // nothing of it will reach the main thread now
        w.fetching->StopClient();
        w.fetching->changed.notify_all();
    }
    // A stopped request returns at once; only a connection still being set up can hold a
    // worker longer, and that one is left to end on its own.
    const auto bound = SteadyClock::now() + std::chrono::milliseconds(900);
    for (auto &w : workers_) {
        std::unique_lock lock(w.fetching->mutex);
        const bool finished =
            w.fetching->changed.wait_until(lock, bound, [&] { return w.fetching->finished; });
        lock.unlock();
        if (finished)
            w.thread.join();
        else
            w.thread.detach();
    }
}

const HttpRemoteConfigOptions &HttpRemoteConfigService::Options() const {
    return shared_->options;
}

bool HttpRemoteConfigService::SplitUrl(const std::string &url, std::string &schemeHostPort,
                                       std::string &path) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return false;
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https")
        return false;
    const auto hostStart = schemeEnd + 3;
    const auto pathStart = url.find_first_of("/?", hostStart);
    const std::string hostPort = url.substr(hostStart, pathStart - hostStart);
    if (hostPort.empty() || hostPort.front() == ':')
        return false;
    // httplib throws on a port it cannot read, and on the worker thread that ends the game.
    const auto bracket = hostPort.rfind(']');
    const auto colon = hostPort.find(':', bracket == std::string::npos ? 0 : bracket);
    if (colon != std::string::npos) {
        const std::string port = hostPort.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(port) < 1 || std::stoi(port) > 65535)
            return false;
    }
    schemeHostPort = scheme + "://" + hostPort;
    path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (path.front() == '?')
        path = "/" + path;
    return true;
}

void HttpRemoteConfigService::JoinFinished() {
    std::erase_if(workers_, [](Worker &w) {
        {
            std::lock_guard lock(w.fetching->mutex);
            if (!w.fetching->finished)
                return false;
        }
        w.thread.join();
        return true;
    });
}

void HttpRemoteConfigService::Fetch(const ConfigAttributes &user, const ConfigAttributes &app) {
    JoinFinished();
    ++inFlight_;
    auto fetching = std::make_shared<Fetching>();
    std::weak_ptr<int> alive = alive_;
    std::thread thread(
        [this, shared = shared_, fetching, alive, user = user.dump(), app = app.dump()] {
            Outcome out = Request(*shared, *fetching, user, app);
            {
                std::lock_guard lock(fetching->mutex);
                // Once cancelled the service may be gone: `this` is touched only on the main
                // thread, and only while `alive` says it still exists.
                if (!fetching->cancelled)
                    Engine::PostToMainThread([this, alive, out = std::move(out)] {
                        if (!alive.lock())
                            return;
                        --inFlight_;
                        for (const auto &[level, text] : out.lines)
                            Log::Write(level, text);
                        Deliver(out.config, out.response);
                    });
                fetching->job.Done();
                fetching->finished = true;
            }
            fetching->changed.notify_all();
        });
    workers_.push_back({std::move(thread), std::move(fetching)});
}

} // namespace fw
