#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Log.h"

namespace fw {

void ResetApplicationState();

namespace {

Engine* current = nullptr;

struct MainThreadQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};
MainThreadQueue& Queue() {
    static MainThreadQueue q;
    return q;
}

template <class F> void Call(Component* c, const char* callback, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + TypeName(typeid(*c)) + "." + callback + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + TypeName(typeid(*c)) + "." + callback + ": unknown exception");
    }
}

} // namespace

Engine::Engine() {
    if (current)
        throw std::logic_error("an engine is already running");
    current = this;
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::time = Time::unscaledTime = 0.0;
    Time::frameCount = 0;
    ResetApplicationState();
    std::lock_guard lock(Queue().mutex);
    Queue().work.clear();
}

Engine::~Engine() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent())
            roots.push_back(o.get());
    for (auto* r : roots)
        DestroyNow(r);
    objects_.clear();
    for (auto& r : sequences_)
        if (r->handle)
            r->handle.destroy();
    sequences_.clear();
    systems_.clear();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}
Engine* Engine::TryGet() { return current; }

void Engine::ReportFailure(std::string_view where, std::string_view what) {
    Log::Error("Exception in " + std::string(where) + ": " + std::string(what));
}

bool Engine::Guard(const Component& c, const char* callback, const std::function<void()>& fn) {
    return Guard(TypeName(typeid(c)) + "." + callback, fn);
}

// ---- frame ----------------------------------------------------------------------------------

void Engine::Step(float unscaledDt) {
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    Time::deltaTime = unscaledDt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += unscaledDt;

    if (pending_)
        DoSceneLoad();

    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(Queue().mutex);
        work.swap(Queue().work);
    }
    for (auto& w : work)
        Guard("main-thread work", w);

    for (std::size_t i = 0; i < systems_.size(); ++i)
        Guard("input", [&] { systems_[i]->PreUpdate(); });

    // Fixed steps in game time; a long frame is capped rather than spiralling.
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        Time::deltaTime = Time::fixedDeltaTime;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            Guard("physics step", [&] { systems_[i]->FixedStep(Time::fixedDeltaTime); });
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->isActiveAndEnabled())
                Call(c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
    }
    if (steps == 8)
        fixedAccumulator_ = 0;
    Time::deltaTime = frameDelta;

    RunStarts();

    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->isActiveAndEnabled())
                Call(c, "Update", [c] { c->Update(); });
        }
    }

    RunSequences();
    RunInvokes();

    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->isActiveAndEnabled())
                Call(c, "LateUpdate", [c] { c->LateUpdate(); });
        }
    }

    FlushDestroys();

    for (std::size_t i = 0; i < systems_.size(); ++i)
        Guard("render", [&] { systems_[i]->Render(); });
}

void Engine::Simulate(float seconds, float frame) {
    const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-4));
    for (int i = 0; i < frames; ++i)
        Step(frame);
}

void Engine::RunStarts() {
    std::vector<Component*> list;
    list.swap(pendingStart_);
    std::vector<Component*> later;
    for (Component* c : list) {
        if (c->started_ || c->IsMarkedForDestroy())
            continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            later.push_back(c);
            continue;
        }
        c->started_ = true;
        Call(c, "Start", [c] { c->Start(); });
    }
    // Components queued while Start ran wait for the next frame, after the held-back ones.
    later.insert(later.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(later);
}

// ---- objects and lifecycle ------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    o->sceneHandle_ = parent ? parent->sceneHandle_ : sceneHandle_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    objects_.push_back(std::move(owned));
    return o;
}

void Engine::OnComponentAdded(Component* c) {
    components_.push_back(c);
    if (buildDepth_ > 0) {
        c->inBuild_ = true;
        pendingAwake_.push_back(c);
        return;
    }
    if (c->gameObject().activeInHierarchy())
        Activate(c);
}

void Engine::Activate(Component* c) {
    if (c->inBuild_)
        return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Call(c, "Awake", [c] { c->Awake(); });
        if (!c->gameObject().activeInHierarchy())
            return;
    }
    if (c->enabled() && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        Call(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_)
            pendingStart_.push_back(c);
    }
}

void Engine::Deactivate(Component* c) {
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Deactivating the object ends its sequences; disabling the component alone does not.
    if (!c->gameObject().activeInHierarchy())
        if (auto* b = dynamic_cast<Behaviour*>(c))
            StopSequences(b);
}

void Engine::Build(const std::function<void()>& build) {
    ++buildDepth_;
    Guard("scene build", build);
    if (--buildDepth_ > 0)
        return;
    std::vector<Component*> list;
    list.swap(pendingAwake_);
    for (Component* c : list)
        c->inBuild_ = false;
    for (Component* c : list)
        if (c->gameObject().activeInHierarchy() && !c->awoken_)
            Activate(c);
}

void Engine::Destroy(GameObject* o) {
    if (!o || o->markedForDestroy_)
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    for (auto* s : subtree)
        s->markedForDestroy_ = true;
    destroyQueue_.push_back(o);
}

void Engine::Destroy(Component* c) {
    if (!c || c->markedForDestroy_)
        return;
    c->markedForDestroy_ = true;
    destroyComponentQueue_.push_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* o) {
    if (!o)
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(&o->root(), subtree);
    for (auto* s : subtree)
        s->sceneHandle_ = 0;
}

void Engine::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto* c : o->children_)
        CollectSubtree(c, out);
}

void Engine::FlushDestroys() {
    // OnDestroy handlers may destroy more; a few rounds settle every chain.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty());
         ++round) {
        std::vector<Ref<Component>> comps;
        for (auto* c : destroyComponentQueue_)
            comps.emplace_back(c);
        destroyComponentQueue_.clear();
        std::vector<Ref<GameObject>> objs;
        for (auto* o : destroyQueue_)
            objs.emplace_back(o);
        destroyQueue_.clear();
        for (auto& c : comps)
            if (c)
                DestroyComponentNow(c.get());
        for (auto& o : objs)
            if (o)
                DestroyNow(o.get());
    }
}

void Engine::DestroyComponentNow(Component* c) {
    Deactivate(c);
    if (auto* b = dynamic_cast<Behaviour*>(c))
        StopSequences(b);
    if (c->awoken_)
        Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    std::erase(pendingStart_, c);
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    std::erase(components_, nullptr);
    auto& list = c->owner_->components_;
    std::erase_if(list, [c](auto& p) { return p.get() == c; });
}

void Engine::DestroyNow(GameObject* o) {
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    std::vector<Component*> comps;
    for (auto* s : subtree) {
        s->markedForDestroy_ = true;
        for (auto& c : s->components_)
            comps.push_back(c.get());
    }
    for (auto* c : comps)
        Deactivate(c);
    for (auto* c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c))
            StopSequences(b);
    for (auto* c : comps)
        if (c->awoken_)
            Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    // OnDestroy may have added components or children; collect again before freeing.
    subtree.clear();
    CollectSubtree(o, subtree);
    comps.clear();
    for (auto* s : subtree)
        for (auto& c : s->components_)
            comps.push_back(c.get());
    std::sort(comps.begin(), comps.end());
    auto dead = [&](Component* c) { return std::binary_search(comps.begin(), comps.end(), c); };
    std::erase_if(components_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    std::erase_if(destroyComponentQueue_, dead);
    std::sort(subtree.begin(), subtree.end());
    auto gone = [&](GameObject* g) { return std::binary_search(subtree.begin(), subtree.end(), g); };
    std::erase_if(destroyQueue_, gone);
    if (o->parent_)
        std::erase(o->parent_->children_, o);
    o->parent_ = nullptr;
    std::erase_if(objects_, [&](auto& p) { return gone(p.get()); });
}

void Engine::SendApplicationFocus(bool hasFocus) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->isActiveAndEnabled())
            Call(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
}

void Engine::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(Queue().mutex);
    Queue().work.push_back(std::move(work));
}

// ---- sequences ------------------------------------------------------------------------------

void Engine::StartSequence(Behaviour* owner, Sequence s) {
    Sequence::Handle h = s.Release();
    if (!h)
        return;
    if (!owner->gameObject().activeInHierarchy()) {
        h.destroy();
        Log::Warning("Sequence not started: '" + owner->name() + "' is inactive");
        return;
    }
    auto rec = std::make_unique<RunningSequence>();
    rec->handle = h;
    rec->owner = owner;
    rec->ownerToken = owner->LifetimeToken();
    RunningSequence& r = *rec;
    sequences_.push_back(std::move(rec));
    ++owner->runningSequences_;
    ResumeSequence(r);
}

void Engine::ResumeSequence(RunningSequence& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + TypeName(typeid(*r.owner)) + " sequence: " + e.what());
        } catch (...) {
            Log::Error("Exception in " + TypeName(typeid(*r.owner)) + " sequence: unknown exception");
        }
    }
    if (r.handle.done() || r.cancelled || promise.error) {
        r.handle.destroy();
        r.handle = {};
        if (*r.ownerToken)
            --r.owner->runningSequences_;
        return;
    }
    r.wakeTime = Time::time + promise.waitSeconds;
    r.waitFrame = Time::frameCount;
}

void Engine::StopSequences(Behaviour* owner) {
    if (owner->runningSequences_ == 0)
        return;
    for (auto& r : sequences_) {
        if (r->owner != owner || !r->handle || r->cancelled)
            continue;
        if (r->running) {
            r->cancelled = true; // destroyed once it suspends
        } else {
            r->handle.destroy();
            r->handle = {};
            --owner->runningSequences_;
        }
    }
}

void Engine::RunSequences() {
    const std::size_t n = sequences_.size();
    bool finished = false;
    for (std::size_t i = 0; i < n; ++i) {
        RunningSequence& r = *sequences_[i];
        if (r.handle && !r.running && r.waitFrame < Time::frameCount && Time::time >= r.wakeTime)
            ResumeSequence(r);
        finished |= !r.handle;
    }
    if (finished)
        std::erase_if(sequences_, [](auto& r) { return !r->handle; });
}

// ---- delayed calls --------------------------------------------------------------------------

void Engine::AddInvoke(Behaviour* owner, std::string_view method, float seconds) {
    invokes_.push_back({owner, owner->LifetimeToken(), std::string(method), Time::time + seconds,
                        Time::frameCount});
}

void Engine::CancelInvokes(Behaviour* owner, std::string_view method, bool all) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (all || inv.method == method))
            inv.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view method) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == owner && inv.method == method && *inv.ownerToken)
            return true;
    return false;
}

void Engine::RunInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || !*invokes_[i].ownerToken) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].scheduledFrame >= Time::frameCount || Time::time < invokes_[i].dueTime)
            continue;
        invokes_[i].cancelled = true;
        Behaviour* owner = invokes_[i].owner;
        const std::string method = invokes_[i].method;
        const auto* fn = owner->Methods().Find(method);
        if (!fn) {
            Log::Error("Invoke: " + TypeName(typeid(*owner)) + " has no method named '" + method + "'");
            continue;
        }
        Call(owner, method.c_str(), [&] { (*fn)(*owner); });
    }
    std::erase_if(invokes_, [](auto& inv) { return inv.cancelled; });
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    std::erase_if(scenes_, [&](auto& s) { return s.name == name || s.buildIndex == buildIndex; });
    scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

void Engine::LoadScene(std::string_view name) {
    for (auto& s : scenes_)
        if (s.name == name) {
            pending_ = s.buildIndex;
            return;
        }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
}

void Engine::LoadScene(int buildIndex) {
    for (auto& s : scenes_)
        if (s.buildIndex == buildIndex) {
            pending_ = buildIndex;
            return;
        }
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: it is not registered");
}

void Engine::ReloadActiveScene() {
    if (active_.IsValid())
        pending_ = active_.buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    pending_ = buildIndex;
    DoSceneLoad();
}

void Engine::LoadPendingSceneNow() {
    if (pending_)
        DoSceneLoad();
}

void Engine::DoSceneLoad() {
    const int index = *pending_;
    pending_.reset();
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == index; });
    if (it == scenes_.end())
        return;
    for (auto& s : systems_)
        Guard("scene unload", [&] { s->BeforeSceneUnload(); });
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->parent() && o->sceneHandle_ != 0)
            roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r)
            DestroyNow(r.get());
    ++sceneHandle_;
    active_ = {it->name, it->buildIndex};
    SceneBuilder build = it->build; // the builder may register scenes
    Build(build);
}

} // namespace fw
