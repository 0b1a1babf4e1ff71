#pragma once
// A list of handlers that a scene binds to a control (a button's click, a slider's change).
// Each handler runs inside the engine's exception boundary, so one that fails writes one error
// line and the others still run.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace fw {

template <class... Args> class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(handlers_, [id](const Entry &e) { return e.id == id; });
    }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }

    // `where` names the control in the error line, e.g. "Button.onClick on 'Play'".
    void Invoke(const std::string &where, Args... args) const {
        // A handler may add or remove handlers; this call runs the list as it was.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry &e : snapshot)
            if (e.handler)
                Engine::Guard(where, [&] { e.handler(args...); });
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

} // namespace fw
