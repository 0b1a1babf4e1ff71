#pragma once
// Scene objects. The engine owns every object; game code holds raw pointers only within a call
// and Ref<GameObject> for anything kept.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Transform.h"

namespace fw {

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene (or under `parent`), active by default.
    static GameObject *Create(std::string name, GameObject *parent = nullptr);
    // First active object with this name, or a path "A/B/C" from a root; nullptr when none.
    static GameObject *Find(std::string_view nameOrPath);
    static GameObject *FindWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform &transform() { return transform_; }
    const Transform &transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    GameObject *parent() const { return parent_; }
    const std::vector<GameObject *> &children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject &child(std::size_t index) const;               // throws std::out_of_range
    GameObject *FindChild(std::string_view nameOrPath) const; // by name or relative path
    void SetParent(GameObject *newParent, bool worldPositionStays = true);
    GameObject &root();

    // Adds a component. Outside a scene build, Awake/OnEnable run at once when the object is
    // active; inside one, after the build finishes.
    template <class T, class... Args> T *AddComponent(Args &&...args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = owned.get();
        static_cast<Component *>(raw)->callbacks_ = detail::PerFrameCallbacks<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T *GetComponent() const {
        for (auto &c : components_)
            if (auto *t = dynamic_cast<T *>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T *> GetComponents() const {
        std::vector<T *> out;
        for (auto &c : components_)
            if (auto *t = dynamic_cast<T *>(c.get()))
                out.push_back(t);
        return out;
    }
    template <class T> T *GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto *t = GetComponent<T>())
            return t;
        for (auto *c : children_)
            if (auto *t = c->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> T *GetComponentInParent() const {
        for (const GameObject *o = this; o; o = o->parent_)
            if (auto *t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>> &components() const { return components_; }

    // Scene bookkeeping.
    int sceneHandle() const { return sceneHandle_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    GameObject *parent_ = nullptr;
    std::vector<GameObject *> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool markedForDestroy_ = false;
    int sceneHandle_ = 0;
    std::size_t index_ = 0; // slot in the engine's list of objects
};

template <class T> T *Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace fw
