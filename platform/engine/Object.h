#pragma once
// Base of everything the engine owns (objects and components), and Ref<T>, the weak handle that
// game code keeps to them. A Ref becomes empty when its target is destroyed; using an empty one
// throws MissingReference, which the engine turns into one error line at the callback boundary.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace fw {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string &what) : std::runtime_error(what) {}
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    std::uint64_t InstanceId() const { return id_; }
    // Shared cell holding this object's address while it lives, null afterwards.
    const std::shared_ptr<Object *> &LifetimeToken() const { return token_; }

private:
    std::shared_ptr<Object *> token_;
    std::uint64_t id_;
};

std::string TypeName(const std::type_info &type);

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T *target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    Ref(const Ref<U> &other) : token_(other.token_), ptr_(other.ptr_) {}

    Ref &operator=(T *target) {
        Reset(target);
        return *this;
    }

    // The target, or nullptr once destroyed.
    T *get() const { return (token_ && *token_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool IsEmpty() const { return get() == nullptr; }

    T *operator->() const { return &Deref(); }
    T &operator*() const { return Deref(); }

    friend bool operator==(const Ref &a, const Ref &b) { return a.get() == b.get(); }
    friend bool operator==(const Ref &a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref &a, const T *b) { return a.get() == b; }

private:
    template <class U> friend class Ref;

    void Reset(T *target) {
        ptr_ = target;
        token_ = target ? static_cast<const Object *>(target)->LifetimeToken() : nullptr;
    }
    T &Deref() const {
        if (T *p = get())
            return *p;
        throw MissingReference("missing reference to " + TypeName(typeid(T)));
    }

    std::shared_ptr<Object *> token_;
    T *ptr_ = nullptr;
};

} // namespace fw
