#pragma once
// Components and their callbacks.
//
// Callback contracts (all run on the main thread, each inside the engine's exception boundary):
// - Awake: once, when the component exists and its object is first active in the hierarchy.
//   Inside a scene build, after the whole scene has been laid out (fields are set by then).
// - OnEnable / OnDisable: whenever the component becomes enabled-and-active or stops being so.
// - Start: once, before the first Update, on the first frame the component is enabled and active.
// - FixedUpdate: each fixed physics step. Update / LateUpdate: each frame, while enabled and
// active.
// - OnTriggerEnter/Exit, OnCollisionEnter: from the physics step, on every component of both
//   objects (delivered by platform/physics).
// - Pointer callbacks: delivered by platform/ui to the element under the pointer.
// - OnApplicationFocus: to every enabled, active component.
// - OnDestroy: when the component or its object is destroyed (end of frame), if it was awoken.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Object.h"
#include "Sequence.h"

namespace fw {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;
class Behaviour;

// Per-class table of methods callable by name (Invoke / CancelInvoke).
class MethodTable {
public:
    using Entry = std::pair<std::string, std::function<void(Behaviour &)>>;
    MethodTable() = default;
    explicit MethodTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    template <class T>
    static MethodTable Of(std::initializer_list<std::pair<const char *, void (T::*)()>> methods) {
        std::vector<Entry> entries;
        for (auto &[name, fn] : methods)
            entries.emplace_back(name, [fn](Behaviour &b) { (static_cast<T &>(b).*fn)(); });
        return MethodTable(std::move(entries));
    }
    const std::function<void(Behaviour &)> *Find(std::string_view name) const {
        for (auto &e : entries_)
            if (e.first == name)
                return &e.second;
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject &gameObject() const { return *owner_; }
    Transform &transform() const;
    const std::string &name() const;
    const std::string &tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T *GetComponent() const;

    // Enabled flag: plain components are always enabled.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool IsMarkedForDestroy() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider &other) {}
    virtual void OnTriggerExit(Collider &other) {}
    virtual void OnCollisionEnter(Collision &collision) {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnPointerDown(PointerEventData &e) {}
    virtual void OnDrag(PointerEventData &e) {}
    virtual void OnPointerUp(PointerEventData &e) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject *owner_ = nullptr;
    std::uint64_t order_ = 0;       // creation order, the order of the per-frame walks
    std::size_t index_ = 0;         // slot in the engine's list of all components
    std::uint8_t callbacks_ = 0xff; // per-frame callbacks its class declares (Engine::kFixed...)
    std::uint8_t listed_ = 0;       // per-frame lists it is on
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false; // OnEnable has run without a matching OnDisable
    bool markedForDestroy_ = false;
    bool inBuild_ = false; // added during a scene build, Awake still to come
    bool freeing_ = false; // off the engine's lists for good
};

namespace detail {
// Which per-frame callbacks T (or a base between it and Component) declares. A callback that
// cannot be named from here (a private override) counts as declared.
template <class T> constexpr std::uint8_t PerFrameCallbacks() {
    std::uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= 1;
    } else {
        mask |= 1;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            mask |= 2;
    } else {
        mask |= 2;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= 4;
    } else {
        mask |= 4;
    }
    return mask;
}
} // namespace detail

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool value);

    // Sequences (see Sequence.h).
    void StartSequence(Sequence sequence);
    void StopAllSequences();
    int RunningSequenceCount() const { return runningSequences_; }

    // Delayed calls by name, in game time, through Methods().
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Methods callable by name; override to list a class's own.
    virtual const MethodTable &Methods() const;

private:
    friend class Engine;
    bool enabled_ = true;
    int runningSequences_ = 0;
};

} // namespace fw
