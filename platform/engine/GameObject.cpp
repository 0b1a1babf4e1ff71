/*
 * Keeps the object tree: finds objects by name, path or tag, attaches components, and changes
 * active state and parents. The engine supplies the object list that the static searches walk, so
 * among several matches the earliest created wins. SetActive and SetParent both end in
 * RefreshActive, which settles the cached activeInHierarchy_ flags of the subtree before the
 * engine activates or deactivates any component.
 */
#include "GameObject.h"

#include <stdexcept>

#include "Engine.h"
#include "ThreadCheck.h"

namespace fw {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go first, newest last added first, while the object is still whole.
    while (!components_.empty())
        components_.pop_back();
}

GameObject *GameObject::Create(std::string name, GameObject *parent) {
    return Engine::Get().NewObject(std::move(name), parent);
}

namespace {
// Empty parts are kept: "a//b" gives "a", "", "b", and "" gives one empty part, so callers can
// read parts[0] without a check. The views point into `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
} // namespace

// A plain name matches an active object at any depth, while a name with a slash must start at a
// root. Within one root the first active child of each name is followed without backtracking; if
// the path breaks off, the next root of that name is tried.
GameObject *GameObject::Find(std::string_view nameOrPath) {
    auto &objects = Engine::Get().objects();
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (auto &o : objects)
            if (o->activeInHierarchy() && o->name == nameOrPath)
                return o.get();
        return nullptr;
    }
    auto parts = SplitPath(nameOrPath);
    for (auto &o : objects) {
        if (o->parent() || o->name != parts[0] || !o->activeInHierarchy())
            continue;
        GameObject *at = o.get();
        for (std::size_t i = 1; at && i < parts.size(); ++i) {
            GameObject *next = nullptr;
            for (auto *c : at->children())
                if (c->name == parts[i] && c->activeInHierarchy()) {
                    next = c;
                    break;
                }
            at = next;
        }
        if (at)
            return at;
    }
    return nullptr;
}

GameObject *GameObject::FindWithTag(std::string_view t) {
    for (auto &o : Engine::Get().objects())
        if (o->activeInHierarchy() && o->tag == t)
            return o.get();
    return nullptr;
}

// Relative to this object, whose own name is not part of the path. Unlike Find, it also returns
// inactive objects.
GameObject *GameObject::FindChild(std::string_view path) const {
    const GameObject *at = this;
    for (auto part : SplitPath(path)) {
        const GameObject *next = nullptr;
        for (auto *c : at->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<GameObject *>(at);
}

// Throws std::out_of_range when the index is past the last child.
GameObject &GameObject::child(std::size_t index) const {
    return *children_.at(index);
}

GameObject &GameObject::root() {
    GameObject *o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component *raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine::Get().OnComponentAdded(raw);
}

void GameObject::SetActive(bool value) {
    FW_MAIN_THREAD_ONLY("GameObject::SetActive");
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    // Under an inactive parent the effective state stays false, so only activeSelf_ changes and no
    // component is called.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // Flags for the whole subtree first, so callbacks see a consistent hierarchy.
    std::vector<GameObject *> changed;
    std::vector<std::pair<GameObject *, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [o, pActive] = stack.back();
        stack.pop_back();
        bool now = o->activeSelf_ && pActive;
        // An unchanged object ends the descent, since its descendants depend on nothing else that
        // changed. A child switched off by itself stays off when its parent toggles, and its
        // subtree is skipped.
        if (now == o->activeInHierarchy_)
            continue;
        o->activeInHierarchy_ = now;
        changed.push_back(o);
        // Pushed in reverse so that children come off the stack in sibling order, parents before
        // children.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back({*it, now});
    }
    Engine &engine = Engine::Get();
    // Held as Ref because a callback below may destroy components that are still waiting their
    // turn.
    std::vector<Ref<Component>> comps;
    for (auto *o : changed)
        for (auto &c : o->components_) {
            engine.Relist(c.get());
            comps.emplace_back(c.get());
        }
    for (auto &ref : comps) {
        Component *c = ref.get();
        if (!c)
            continue;
        // Read afresh, as an earlier callback may have toggled the object again.
        if (c->gameObject().activeInHierarchy())
            engine.Activate(c);
        else
            engine.Deactivate(c);
    }
}

void GameObject::SetParent(GameObject *newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // Starts at newParent itself, so parenting an object to itself is refused too, and it throws
    // before anything has changed.
    for (GameObject *p = newParent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("SetParent: '" + name + "' cannot be its own descendant");
    // Must be read before relinking, while the old parent still determines the world pose.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const int listeners = transform_.listenersBelow_;
    if (parent_) {
        if (listeners)
            parent_->transform_.AddListenersBelow(-listeners);
        std::erase(parent_->children_, this);
    }
    parent_ = newParent;
    if (newParent && listeners)
        newParent->transform_.AddListenersBelow(listeners);
    if (newParent) {
        newParent->children_.push_back(this);
        std::vector<GameObject *> stack{this};
        while (!stack.empty()) {
            GameObject *o = stack.back();
            stack.pop_back();
            // The whole subtree takes the new parent's scene. Detaching to no parent leaves the
            // handle as it was.
            o->sceneHandle_ = newParent->sceneHandle_;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    } else {
        transform_.Changed();
    }
    // A detached object counts as having an active parent, so one hidden only by its old parent
    // becomes active here.
    RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

} // namespace fw
