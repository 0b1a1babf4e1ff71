#include "HttpRemoteConfigService.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <httplib.h>

#include "Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFile.h"

namespace fw {

namespace {

constexpr const char *kSection = "services.remote_config";

// httplib takes whole seconds and microseconds.
std::pair<time_t, time_t> SecondsAndMicros(double seconds) {
    const double whole = std::floor(seconds);
    return {static_cast<time_t>(whole), static_cast<time_t>(std::lround((seconds - whole) * 1e6))};
}

} // namespace

HttpRemoteConfigOptions
HttpRemoteConfigOptions::FromSettings(const Settings &s, const std::filesystem::path &dataDir) {
    const std::string section = kSection;
    for (const auto &k : s.Keys(section))
        if (k != "url" && k != "connect_timeout" && k != "read_timeout")
            Settings::Fail(section + "." + k, "is not a setting of " + section);
    HttpRemoteConfigOptions o;
    o.url = s.String(section + ".url");
    std::string origin, path;
    if (!HttpRemoteConfigService::SplitUrl(o.url, origin, path))
        Settings::Fail(section + ".url", "must be an http:// or https:// address with a host");
    o.connectTimeout = s.Number(section + ".connect_timeout", 0.1, 60);
    o.readTimeout = s.Number(section + ".read_timeout", 0.1, 60);
    o.storedAnswer = dataDir / HttpRemoteConfigService::kStoredAnswerFile;
    return o;
}

HttpRemoteConfigService::HttpRemoteConfigService(HttpRemoteConfigOptions options)
    : options_(std::move(options)) {}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    alive_.reset(); // answers already queued for the main thread are dropped
    for (auto &w : workers_)
        if (w.thread.joinable())
            w.thread.join();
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
        if (!w.finished->load())
            return false;
        w.thread.join();
        return true;
    });
}

void HttpRemoteConfigService::Fetch(const ConfigAttributes &user, const ConfigAttributes &app) {
    JoinFinished();
    ++inFlight_;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<int> alive = alive_;
    std::thread thread([this, alive, finished, user = user.dump(), app = app.dump()] {
        Outcome out = Request(user, app);
        Engine::PostToMainThread([this, alive, out] {
            if (!alive.lock())
                return;
            --inFlight_;
            for (const auto &[level, text] : out.lines)
                Log::Write(level, text);
            Deliver(out.config, out.response);
        });
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

HttpRemoteConfigService::Outcome HttpRemoteConfigService::Request(const std::string &user,
                                                                  const std::string &app) {
    Outcome out;
    std::string failure;
    std::string schemeHostPort, path;
    if (!SplitUrl(options_.url, schemeHostPort, path)) {
        failure = "'" + options_.url + "' is not an http address";
    } else {
        // Whatever the client throws on this thread would end the game: it is a failed request.
        try {
            httplib::Client client(schemeHostPort);
            const auto [connectSec, connectUsec] = SecondsAndMicros(options_.connectTimeout);
            const auto [readSec, readUsec] = SecondsAndMicros(options_.readTimeout);
            client.set_connection_timeout(connectSec, connectUsec);
            client.set_read_timeout(readSec, readUsec);
            client.set_write_timeout(readSec, readUsec);
            const httplib::Headers headers = {{"X-User-Attributes", user},
                                              {"X-App-Attributes", app}};
            httplib::Result res = client.Get(path, headers);
            if (!res) {
                failure =
                    "no answer from " + options_.url + " (" + httplib::to_string(res.error()) + ")";
            } else if (res->status != 200) {
                failure = "HTTP " + std::to_string(res->status) + " from " + options_.url;
            } else {
                std::string why;
                if (auto config = RuntimeConfig::Parse(res->body, ConfigOrigin::Remote, why)) {
                    Store(*config, out);
                    out.lines.emplace_back(LogLevel::Info,
                                           "Remote config: answer received from " + options_.url);
                    out.config = std::move(*config);
                    out.response = {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}};
                    return out;
                }
                failure = "bad answer from " + options_.url + ": " + why;
            }
        } catch (const std::exception &e) {
            failure = "request to " + options_.url + " failed: " + e.what();
        }
    }

    out.lines.emplace_back(LogLevel::Warning, "Remote config: fetch failed: " + failure);
    if (auto stored = LoadStored(out)) {
        out.lines.emplace_back(LogLevel::Info, "Remote config: using the stored answer");
        out.config = std::move(*stored);
        out.response = {ConfigOrigin::Cached, ConfigRequestStatus::Failed, failure};
    } else {
        out.lines.emplace_back(LogLevel::Info, "Remote config: no stored answer, using defaults");
        out.response = {ConfigOrigin::Default, ConfigRequestStatus::Failed, failure};
    }
    return out;
}

void HttpRemoteConfigService::Store(const RuntimeConfig &config, Outcome &out) {
    if (options_.storedAnswer.empty())
        return;
    std::lock_guard lock(storeMutex_);
    // Written aside and renamed over, so a crash never leaves half an answer behind.
    std::filesystem::path temp = options_.storedAnswer;
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(options_.storedAnswer.parent_path(), ec);
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << config.Serialize();
        file.flush();
        if (!file) {
            out.lines.emplace_back(LogLevel::Warning,
                                   "Remote config: could not store the answer in " +
                                       options_.storedAnswer.string());
            return;
        }
    }
    std::filesystem::rename(temp, options_.storedAnswer, ec);
    if (ec)
        out.lines.emplace_back(LogLevel::Warning, "Remote config: could not store the answer in " +
                                                      options_.storedAnswer.string() + ": " +
                                                      ec.message());
}

std::optional<RuntimeConfig> HttpRemoteConfigService::LoadStored(Outcome &out) {
    if (options_.storedAnswer.empty())
        return std::nullopt;
    std::lock_guard lock(storeMutex_);
    std::string text, why;
    std::error_code ec;
    if (!std::filesystem::exists(options_.storedAnswer, ec))
        return std::nullopt;
    try {
        text = ReadRegularFile(options_.storedAnswer, "the stored answer", 16u << 20);
    } catch (const JsonFileError &e) {
        why = e.what();
    }
    auto config =
        why.empty() ? RuntimeConfig::Parse(text, ConfigOrigin::Cached, why) : std::nullopt;
    if (!config)
        out.lines.emplace_back(LogLevel::Warning, "Remote config: the stored answer in " +
                                                      options_.storedAnswer.string() +
                                                      " is unreadable (" + why + "), ignoring it");
    return config;
}

} // namespace fw
