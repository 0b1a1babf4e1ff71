/*
 * Forwards a component's questions to its owning object, and a behaviour's sequences and delayed
 * calls to the running engine, which keeps the records. SetEnabled changes the flag first, then
 * the engine's lists, then sends the callbacks.
 */
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"
#include "Log.h"
#include "ThreadCheck.h"

namespace fw {

Component::~Component() = default;

Transform &Component::transform() const {
    return owner_->transform();
}
const std::string &Component::name() const {
    return owner_->name;
}
const std::string &Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}
bool Component::isActiveAndEnabled() const {
    return owner_->activeInHierarchy() && enabled();
}
bool Component::IsMarkedForDestroy() const {
    return markedForDestroy_ || owner_->IsMarkedForDestroy();
}

void Behaviour::SetEnabled(bool value) {
    FW_MAIN_THREAD_ONLY("Behaviour::SetEnabled");
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Comes before the callbacks, so a handler that flips the flag again starts from lists that
    // match it.
    Engine::Get().Relist(this);
    // Before Awake, or under an inactive object, no callback is due; Activate sends OnEnable later
    // if the flag is still set.
    if (!awoken() || !gameObject().activeInHierarchy())
        return;
    if (value)
        Engine::Get().Activate(this);
    else
        Engine::Get().Deactivate(this);
}

void Behaviour::StartSequence(Sequence sequence) {
    Engine::Get().StartSequence(this, std::move(sequence));
}
void Behaviour::StopAllSequences() {
    Engine::Get().StopSequences(this);
}

void Behaviour::Invoke(std::string_view method, float seconds) {
    // A name the class does not list is refused here, where the mistake is, not when it falls due.
    if (!Methods().Find(method)) {
        Log::Error("Invoke: " + TypeName(typeid(*this)) + " has no method named '" +
                   std::string(method) + "'");
        return;
    }
    Engine::Get().AddInvoke(this, method, seconds);
}
void Behaviour::CancelInvoke(std::string_view method) {
    Engine::Get().CancelInvokes(this, method, false);
}
void Behaviour::CancelInvoke() {
    // The true makes the engine ignore the empty name.
    Engine::Get().CancelInvokes(this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::Get().HasInvoke(this, method);
}

const MethodTable &Behaviour::Methods() const {
    // One shared empty table: without an override, Invoke refuses every name.
    static const MethodTable empty;
    return empty;
}

} // namespace fw
