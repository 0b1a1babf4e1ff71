#pragma once
// Test helpers for the remote-configuration service: an HTTP server on 127.0.0.1 at a free port
// that serves one answer at /config (changeable between requests), sent whole or in the ways a
// hostile server would, and records the headers it was sent; stopped and joined by its
// destructor. Also a bounded run of frames until a condition holds.
#include <algorithm>
#include <atomic>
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

// How the server sends its answer's body.
enum class Sending {
    Whole,       // at once, with its length
    Trickle,     // one byte a second, chunked
    Endless,     // a valid start, then a space every 100 ms, never ending
    Huge,        // a valid 100 MB answer with its length
    HugeChunked, // the same without a length
    Gzip,        // "Content-Encoding: gzip", never asked for
};

class LocalConfigServer {
public:
    LocalConfigServer() {
        server_.Get("/config", [this](const httplib::Request &req, httplib::Response &res) {
            std::chrono::milliseconds delay{};
            Sending sending = Sending::Whole;
            {
                std::lock_guard lock(mutex_);
                userHeaders_.push_back(req.get_header_value("X-User-Attributes"));
                appHeaders_.push_back(req.get_header_value("X-App-Attributes"));
                acceptEncodings_.push_back(req.get_header_value("Accept-Encoding"));
                res.status = status_;
                delay = delay_;
                sending = sending_;
            }
            requests_.fetch_add(1);
            Answer(sending, res);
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
    void Send(Sending sending) {
        std::lock_guard lock(mutex_);
        sending_ = sending;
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
    std::vector<std::string> AcceptEncodings() const {
        std::lock_guard lock(mutex_);
        return acceptEncodings_;
    }
    // Requests whose handler has started.
    int Requests() const { return requests_.load(); }
    // After this nothing listens on the port, and answers still being sent end.
    void Stop() {
        if (!thread_.joinable())
            return;
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    static constexpr std::size_t kHugeSize = 100u * 1024 * 1024;

private:
    // Waits `ms`, cut short by Stop; false once stopping.
    bool Pause(int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            if (stopping_)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stopping_;
    }

    // {"settings": {"pad": "xxx..."}}, `size` bytes in all; `offset` on from its start.
    static std::string HugePart(std::size_t offset, std::size_t length, std::size_t size) {
        static const std::string head = R"({"settings": {"pad": ")", tail = R"("}})";
        std::string out;
        out.reserve(length);
        for (std::size_t i = offset; i < offset + length; ++i)
            out += i < head.size()           ? head[i]
                   : i >= size - tail.size() ? tail[i - (size - tail.size())]
                                             : 'x';
        return out;
    }

    void Answer(Sending sending, httplib::Response &res) {
        std::string body;
        {
            std::lock_guard lock(mutex_);
            body = body_;
        }
        switch (sending) {
        case Sending::Whole:
            res.set_content(body, "application/json");
            break;
        case Sending::Trickle:
            res.set_chunked_content_provider(
                "application/json", [this, body](std::size_t offset, httplib::DataSink &sink) {
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    if (!Pause(1000))
                        return false;
                    return sink.write(body.data() + offset, 1);
                });
            break;
        case Sending::Endless:
            res.set_chunked_content_provider("application/json",
                                             [this](std::size_t offset, httplib::DataSink &sink) {
                                                 if (offset == 0)
                                                     return sink.write("{\"settings\": {", 14);
                                                 return Pause(100) && sink.write(" ", 1);
                                             });
            break;
        case Sending::Huge:
            res.set_content_provider(
                kHugeSize, "application/json",
                [this](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                    const std::string part =
                        HugePart(offset, std::min<std::size_t>(length, 65536), kHugeSize);
                    return !stopping_ && sink.write(part.data(), part.size());
                });
            break;
        case Sending::HugeChunked:
            res.set_chunked_content_provider("application/json", [this](std::size_t offset,
                                                                        httplib::DataSink &sink) {
                if (offset >= kHugeSize) {
                    sink.done();
                    return true;
                }
                const std::string part =
                    HugePart(offset, std::min<std::size_t>(kHugeSize - offset, 65536), kHugeSize);
                return !stopping_ && sink.write(part.data(), part.size());
            });
            break;
        case Sending::Gzip:
            res.set_header("Content-Encoding", "gzip");
            res.set_content(std::string("\x1f\x8b\x08\x00", 4) + std::string(1000, '\0'),
                            "application/json");
            break;
        }
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string body_ = R"({"settings": {}})";
    int status_ = 200;
    Sending sending_ = Sending::Whole;
    std::chrono::milliseconds delay_{};
    std::vector<std::string> userHeaders_, appHeaders_, acceptEncodings_;
};

// Steps the engine until `done` holds; false if it still does not after 10,000 frames. Each
// frame first waits for the work in flight on other threads, so no wall-clock wait is needed.
inline bool StepUntil(fw::Engine &engine, const std::function<bool()> &done) {
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        engine.Step();
    }
    return done();
}

} // namespace configtest
