#pragma once
// A control's event (a button's click, a slider's change) in the names the scenes bind with;
// the handlers run as every engine event's do (platform/engine/Event.h).
#include <cstddef>
#include <string>
#include <utility>

#include "platform/engine/Event.h"

namespace fw {

template <class... Args> class UIEvent : public Event<Args...> {
public:
    using Handler = typename Event<Args...>::Handler;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) { return this->Subscribe(std::move(handler)); }
    void RemoveListener(int id) { this->Unsubscribe(id); }
    void RemoveAllListeners() { this->Clear(); }
    std::size_t listenerCount() const { return this->Count(); }

    // `where` names the control in the error line, e.g. "Button.onClick on 'Play'".
    void Invoke(const std::string &where, Args... args) { this->RaiseAs(where, args...); }
};

} // namespace fw
