#pragma once
// Test helpers for the remote-configuration service: an HTTP server on 127.0.0.1 at a free port
// that serves one answer at /config (changeable between requests) and records the attribute
// headers it was sent; stopped and joined by its destructor. Also a bounded wait for answers.
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/engine/Engine.h"

namespace configtest {

class LocalConfigServer {
public:
    LocalConfigServer() {
        server_.Get("/config", [this](const httplib::Request &req, httplib::Response &res) {
            std::chrono::milliseconds delay{};
            {
                std::lock_guard lock(mutex_);
                userHeaders_.push_back(req.get_header_value("X-User-Attributes"));
                appHeaders_.push_back(req.get_header_value("X-App-Attributes"));
                res.status = status_;
                res.set_content(body_, "application/json");
                delay = delay_;
            }
            std::this_thread::sleep_for(delay);
        });
        // Bound and listening from here on; connections wait in the backlog until accepted.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("no free port on 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be missed and leave it running for good.
        for (int i = 0; i < 10000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalConfigServer() { Stop(); }

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

    void Serve(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    // How long each answer is held back.
    void Delay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    std::vector<std::string> UserHeaders() const {
        std::lock_guard lock(mutex_);
        return userHeaders_;
    }
    std::vector<std::string> AppHeaders() const {
        std::lock_guard lock(mutex_);
        return appHeaders_;
    }
    // After this nothing listens on the port.
    void Stop() {
        if (!thread_.joinable())
            return;
        server_.stop();
        thread_.join();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::string body_ = R"({"settings": {}})";
    int status_ = 200;
    std::chrono::milliseconds delay_{};
    std::vector<std::string> userHeaders_, appHeaders_;
};

// Steps the engine until `done` holds; false if it still does not after about 10 s (a safety
// bound for a broken build, not a speed check).
inline bool StepUntil(fw::Engine &engine, const std::function<bool()> &done) {
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace configtest
