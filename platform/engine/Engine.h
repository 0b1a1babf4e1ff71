#pragma once
// The engine: owns the objects, runs the frame and loads scenes. The facilities the game reads as
// globals have their own headers: Time.h, Clock.h, Application.h, Screen.h, SystemInfo.h. One
// engine runs at a time; tests create a fresh one per case.
//
// Frame order: scene load, main-thread queue, input/UI events (systems), fixed physics steps,
// Start of new components, Update, sequences and delayed calls that fall due, LateUpdate,
// end-of-frame destroys, drawing (systems).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Component.h"
#include "GameObject.h"

namespace fw {

// Engine subsystems (physics, UI, audio, drawing) hook into the frame through this.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PreUpdate() {}           // input and UI events
    virtual void FixedStep(float step) {} // one physics step, before FixedUpdate callbacks
    virtual void Render() {}
    virtual void BeforeSceneUnload() {}
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    static Engine &Get(); // throws when no engine runs
    static Engine *TryGet();

    // One frame. Headless runs use the fixed 1/60 s.
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    // Unless the engine runs in real time, a frame first waits for the jobs in flight on other
    // threads (PendingWork.h), so their results land on a defined frame.
    void Step(float unscaledDt = kHeadlessFrame);
    // The window's loop: frames never wait for other threads' work.
    void SetRealTime(bool realTime) { realTime_ = realTime; }
    bool RealTime() const { return realTime_; }
    // Steps whole frames until `seconds` of real frame time have passed.
    void Simulate(float seconds, float frame = kHeadlessFrame);

    // Scenes.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    void ReloadActiveScene();
    const SceneInfo &activeScene() const { return active_; }
    bool HasPendingSceneLoad() const { return pending_.has_value(); }
    // Loads at once (start-up and tests); normally loads wait for the next frame. Called while a
    // frame or a scene load runs (from a callback), the load waits for the end of that frame
    // (before drawing) or that load, so nothing is freed under a walk in progress.
    void LoadSceneNow(int buildIndex);
    // Takes a requested load at once instead of at the start of the next frame (start-up).
    void LoadPendingSceneNow();

    // Runs `build` as a scene build: Awake/OnEnable of what it creates run after it returns.
    void Build(const std::function<void()> &build);

    // Objects.
    void Destroy(GameObject *object);
    void Destroy(Component *component);
    void DontDestroyOnLoad(GameObject *object);
    template <class T> T *FindObjectOfType(bool includeInactive = false) const {
        for (auto &o : objects())
            if (includeInactive || o->activeInHierarchy())
                if (auto *t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T *> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T *> out;
        for (auto &o : objects())
            if (includeInactive || o->activeInHierarchy())
                for (auto *t : o->GetComponents<T>())
                    out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>> &objects() const {
        if (objectHoles_)
            CompactObjects();
        return objects_;
    }

    // Work from any thread, run on the main thread at the start of the next frame, in order.
    static void PostToMainThread(std::function<void()> work);

    // How many components each per-frame walk visits now (started, active, enabled and
    // declaring the callback).
    struct WalkSizes {
        std::size_t fixedUpdate = 0, update = 0, lateUpdate = 0;
    };
    WalkSizes walkSizes() const;

    // Focus notice to every enabled, active component.
    void SendApplicationFocus(bool hasFocus);

    // Systems.
    template <class T> T *GetSystem() const {
        for (auto &s : systems_)
            if (auto *t = dynamic_cast<T *>(s.get()))
                return t;
        return nullptr;
    }
    template <class T, class... Args> T &GetOrAddSystem(Args &&...args) {
        if (T *t = GetSystem<T>())
            return *t;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T &ref = *owned;
        systems_.push_back(std::move(owned));
        return ref;
    }

    // Runs `fn` inside the exception boundary: a failure becomes one error line naming `where`.
    template <class F> static bool Guard(std::string_view where, F &&fn) {
        try {
            fn();
            return true;
        } catch (const std::exception &e) {
            ReportFailure(where, e.what());
        } catch (...) {
            ReportFailure(where, "unknown exception");
        }
        return false;
    }
    static bool Guard(const Component &c, const char *callback, const std::function<void()> &fn);

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;

    struct RunningSequence {
        Sequence::Handle handle;
        Behaviour *owner;
        std::shared_ptr<Object *> ownerToken;
        double wakeTime = 0;
        std::int64_t waitFrame = 0;
        bool running = false;
        bool cancelled = false;
    };
    struct PendingInvoke {
        Behaviour *owner;
        std::shared_ptr<Object *> ownerToken;
        std::string method;
        double dueTime;
        std::int64_t scheduledFrame;
        bool cancelled = false;
    };
    struct RegisteredScene {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    // The components one per-frame callback goes to, in creation order. Entries of components
    // that left are emptied and swept out before the next walk.
    struct CallbackList {
        struct Entry {
            std::uint64_t order;
            Component *c;
        };
        std::vector<Entry> items;
        std::vector<Entry> later; // joined out of order outside a walk; merged before the next
        std::size_t holes = 0;
        std::size_t cursor = 0;
        bool walking = false;
    };
    static constexpr std::uint8_t kFixed = 1, kUpdate = 2, kLate = 4;

    static void ReportFailure(std::string_view where, std::string_view what);

    // Lifecycle plumbing used by GameObject and Behaviour.
    GameObject *NewObject(std::string name, GameObject *parent);
    void OnComponentAdded(Component *c);
    void Activate(Component *c);   // Awake (once) and OnEnable
    void Deactivate(Component *c); // OnDisable and sequence stop
    void StartSequence(Behaviour *owner, Sequence s);
    void StopSequences(Behaviour *owner);
    void ResumeSequence(RunningSequence &r);
    void AddInvoke(Behaviour *owner, std::string_view method, float seconds);
    void CancelInvokes(Behaviour *owner, std::string_view method, bool all);
    bool HasInvoke(const Behaviour *owner, std::string_view method) const;

    void WaitForPendingWork();
    void RunMainThreadWork();
    void RunFixedSteps(); // FixedStep of the systems, then FixedUpdate, per fixed step due
    void DoSceneLoad();
    void RunStarts();
    // Puts `c` on the lists it belongs to now (started, active, enabled) and off the others.
    void Relist(Component *c);
    void Unlist(Component *c);
    static void ListAdd(CallbackList &list, Component *c);
    static void ListRemove(CallbackList &list, Component *c);
    static void ListTidy(CallbackList &list);
    template <class F> void Walk(CallbackList &list, const char *callback, F &&call);
    void DestroyTree(GameObject *o);
    void Purge();
    void CompactObjects() const;
    void CompactComponents();
    void RunSequences();
    void RunInvokes();
    void FlushDestroys();
    void DestroyNow(const std::vector<GameObject *> &roots);
    void DestroyComponentNow(Component *c);
    void CollectSubtree(GameObject *o, std::vector<GameObject *> &out);

    // Creation order. Destroys empty slots; the holes are swept out once per batch.
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::size_t objectHoles_ = 0;
    std::vector<Component *> components_;
    std::size_t componentHoles_ = 0;
    std::uint64_t nextOrder_ = 0;
    int destroyDepth_ = 0;
    std::vector<GameObject *> scratchObjects_;
    std::vector<Component *> scratchComponents_;
    CallbackList fixedList_, updateList_, lateList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_; // added during a build
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;

    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<PendingInvoke> invokes_;

    std::vector<RegisteredScene> scenes_;
    SceneInfo active_;
    std::optional<int> pending_;
    std::optional<int> deferredLoad_; // LoadSceneNow from inside a frame or a load
    int busy_ = 0;                    // frames and loads in progress
    int sceneHandle_ = 1;             // 0 is reserved for DontDestroyOnLoad

    double fixedAccumulator_ = 0;
    bool realTime_ = false;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
};

// Short forms for game code.
inline void Destroy(GameObject *o) {
    Engine::Get().Destroy(o);
}
inline void Destroy(Component *c) {
    Engine::Get().Destroy(c);
}
inline void DontDestroyOnLoad(GameObject *o) {
    Engine::Get().DontDestroyOnLoad(o);
}
template <class T> T *FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}

struct SceneManager {
    static void LoadScene(std::string_view name) { Engine::Get().LoadScene(name); }
    static void LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
    static const SceneInfo &GetActiveScene() { return Engine::Get().activeScene(); }
};

} // namespace fw
