/*
 * Runs the game: owns the objects, walks component callbacks in creation order, resumes sequences,
 * fires delayed calls and swaps scenes. Step is one frame and fixes the order of all this, from
 * scene load and input through physics, Start and the updates to destruction and rendering.
 * Destroy only marks and queues; the freeing comes near the end of the frame. Since callbacks may
 * change the lists being walked, entries are emptied or marked first and swept out later. busy_
 * holds back an immediate scene load while a frame or another load is under way.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "Application.h"
#include "Log.h"
#include "PendingWork.h"
#include "ThreadCheck.h"
#include "Time.h"

namespace fw {

void ResetApplicationState();
void ResetFrameState();

namespace {

// The one running engine, set by the constructor and cleared by the destructor. Get throws without
// it, TryGet returns null.
Engine *current = nullptr;

// Work posted for the main thread, held under the mutex until Step takes it. It lives outside the
// engine, so posting needs no running one.
struct MainThreadQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};
// Never destroyed: an SDK's thread may still post while the process exits.
MainThreadQueue &Queue() {
    static MainThreadQueue *q = new MainThreadQueue;
    return *q;
}

// The exception boundary of component callbacks: a throw is logged with class and callback name,
// and the frame goes on. The class name is read from c after the throw, so c must still exist
// then.
template <class F> void Call(Component *c, const char *callback, F &&fn) {
    try {
        fn();
    } catch (const std::exception &e) {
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
    thread_check::SetMainThread(std::this_thread::get_id());
    ResetFrameState();
    ResetApplicationState();
}

void ResetFrameState() {
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::time = Time::unscaledTime = 0.0;
    Time::frameCount = 0;
    // Work posted before this engine started is dropped, not run in its first frame.
    std::lock_guard lock(Queue().mutex);
    Queue().work.clear();
}

Engine::~Engine() {
    ++busy_; // a LoadSceneNow from an OnDestroy has nothing left to load into
    std::vector<GameObject *> roots;
    for (auto &o : objects())
        if (!o->parent())
            roots.push_back(o.get());
    DestroyNow(roots);
    objects_.clear();
    Log::Flush();
    // An OnDestroy can still have started a sequence. Coroutine frames are not freed by dropping
    // their handles, so each is destroyed by hand.
    for (auto &r : sequences_)
        if (r->handle)
            r->handle.destroy();
    sequences_.clear();
    systems_.clear();
    // Cleared last, so OnDestroy handlers and the systems' destructors can still call Get.
    current = nullptr;
}

Engine &Engine::Get() {
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}
Engine *Engine::TryGet() {
    return current;
}

void Engine::ReportFailure(std::string_view where, std::string_view what) {
    Log::Error("Exception in " + std::string(where) + ": " + std::string(what));
}

bool Engine::Guard(const Component &c, const char *callback, const std::function<void()> &fn) {
    return Guard(TypeName(typeid(c)) + "." + callback, fn);
}

// ---- frame ----------------------------------------------------------------------------------

template <class F> void Engine::Walk(CallbackList &list, const char *callback, F &&call) {
    ListTidy(list);
    list.walking = true;
    // Components that join during the walk are placed by their creation order: one behind the
    // cursor waits for the next walk, one ahead gets its call, as a walk in creation order would.
    for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
        // The slot is null when ListRemove emptied it during the walk. The flags are tested at
        // each slot because an earlier callback may have disabled this component.
        Component *c = list.items[list.cursor].c;
        if (c && c->started_ && c->isActiveAndEnabled())
            Call(c, callback, [&] { call(c); });
    }
    list.walking = false;
}

void Engine::Step(float unscaledDt) {
    FW_MAIN_THREAD_ONLY("Engine::Step");
    if (!realTime_)
        WaitForPendingWork();
    ++busy_;
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    // Game time is scaled, real time is not: at timeScale 0.5 a 0.02 s frame adds 0.01 to time and
    // 0.02 to unscaledTime.
    Time::deltaTime = unscaledDt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += unscaledDt;

    if (pending_)
        DoSceneLoad();
    RunMainThreadWork();
    // By index, because a call that adds a system would invalidate iterators.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        Guard("input", [&] { systems_[i]->PreUpdate(); });
    RunFixedSteps();
    RunStarts();
    Walk(updateList_, "Update", [](Component *c) { c->Update(); });
    RunSequences();
    RunInvokes();
    Walk(lateList_, "LateUpdate", [](Component *c) { c->LateUpdate(); });

    // Runs with busy_ still raised, so a LoadSceneNow from an OnDestroy is deferred and picked up
    // just below.
    FlushDestroys();
    // A LoadSceneNow made during this frame takes effect here and replaces a LoadScene request
    // that was waiting for the next frame.
    if (deferredLoad_) {
        pending_ = *deferredLoad_;
        deferredLoad_.reset();
        DoSceneLoad();
    }
    --busy_;

    for (std::size_t i = 0; i < systems_.size(); ++i)
        Guard("render", [&] { systems_[i]->Render(); });
    Log::FlushIfDue();
}

void Engine::RunMainThreadWork() {
    // Swapped out under the lock and run outside it: work that posts more would otherwise lock the
    // same mutex twice. What it posts waits for the next frame.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(Queue().mutex);
        work.swap(Queue().work);
    }
    for (auto &w : work)
        Guard("main-thread work", w);
}

void Engine::RunFixedSteps() {
    // Fixed steps in game time; a long frame is capped rather than spiralling.
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // With 0.02 s steps a 0.05 s frame runs two and carries 0.01 s over. The 1e-7 absorbs rounding
    // that leaves the sum a hair short of a step.
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        // Callbacks of a fixed step read the step length from deltaTime; the frame's own value is
        // put back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            Guard("physics step", [&] { systems_[i]->FixedStep(Time::fixedDeltaTime); });
        Walk(fixedList_, "FixedUpdate", [](Component *c) { c->FixedUpdate(); });
    }
    // At the cap the backlog is dropped: a 1 s frame runs 8 steps, 0.16 s at the default step, and
    // the rest is not caught up.
    if (steps == 8)
        fixedAccumulator_ = 0;
    Time::deltaTime = frameDelta;
}

void Engine::WaitForPendingWork() {
    // Jobs bound their own time (the fetch its deadline); the 60 s only catch a stuck one. A
    // quit stops the wait, so a game that is asked to quit does not sit out a slow server.
    for (int slice = 0; slice < 60 * 50; ++slice) {
        // 3000 slices of 20 ms make up the 60 s; slicing lets the quit flag be looked at in
        // between.
        if (pending_work::WaitIdle(std::chrono::milliseconds(20)) || Application::QuitRequested())
            return;
    }
    Log::Warning("Work on another thread still running after 60 s; the frame goes on");
}

void Engine::Simulate(float seconds, float frame) {
    // Checked before the cast: a frame count past int is undefined behaviour, not a long run.
    const double count = std::ceil(static_cast<double>(seconds) / frame - 1e-4);
    // The negated comparisons also catch NaN. The 1e-4 taken off above keeps float rounding from
    // adding a frame: 1 s over 0.02f comes to about 50.000001, which would round up to 51.
    if (!(frame > 0.0f) || !(count < 1e9))
        throw std::out_of_range("Simulate: " + std::to_string(seconds) + " s cannot be run in " +
                                std::to_string(frame) + " s frames");
    const int frames = static_cast<int>(count);
    for (int i = 0; i < frames; ++i)
        Step(frame);
}

void Engine::RunStarts() {
    // Taken out first, because a Start that activates components appends to pendingStart_.
    std::vector<Ref<Component>> list;
    list.swap(pendingStart_);
    std::vector<Ref<Component>> later;
    for (auto &ref : list) {
        Component *c = ref.get();
        if (!c || c->started_ || c->IsMarkedForDestroy())
            continue;
        // Held for a later frame, for instance when disabled since it was queued. Enabling it
        // again queues it a second time; the started_ test above skips the duplicate.
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            later.push_back(std::move(ref));
            continue;
        }
        // Set before the call, so a Start that throws is not repeated. Relist needs it too: it
        // puts the component on its lists in time for this frame's Update.
        c->started_ = true;
        Relist(c);
        Call(c, "Start", [c] { c->Start(); });
    }
    // Components queued while Start ran wait for the next frame, after the held-back ones.
    later.insert(later.end(), std::make_move_iterator(pendingStart_.begin()),
                 std::make_move_iterator(pendingStart_.end()));
    pendingStart_.swap(later);
}

// ---- objects and lifecycle ------------------------------------------------------------------

GameObject *Engine::NewObject(std::string name, GameObject *parent) {
    FW_MAIN_THREAD_ONLY("GameObject::Create");
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject *o = owned.get();
    // A child takes its parent's handle, so one added under a kept object (handle 0) survives
    // scene loads as well.
    o->sceneHandle_ = parent ? parent->sceneHandle_ : sceneHandle_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    // The object's slot in objects_. DestroyTree finds the owning pointer through it without a
    // search.
    o->index_ = objects_.size();
    objects_.push_back(std::move(owned));
    return o;
}

void Engine::OnComponentAdded(Component *c) {
    FW_MAIN_THREAD_ONLY("GameObject::AddComponent");
    c->order_ = nextOrder_++;
    c->index_ = components_.size();
    components_.push_back(c);
    if (buildDepth_ > 0) {
        // Awake is put off until the whole build is done. Activate ignores the component while
        // this flag is set; Build clears it.
        c->inBuild_ = true;
        pendingAwake_.emplace_back(c);
        return;
    }
    if (c->gameObject().activeInHierarchy())
        Activate(c);
}

// ---- per-frame lists --------------------------------------------------------------------------

void Engine::Relist(Component *c) {
    if (c->freeing_)
        return; // a destructor changing its own flags must not put it back
    const bool on = c->started_ && c->isActiveAndEnabled();
    // A component is listed only while started and active, and only for the callbacks its class
    // declares. The loop below touches just the lists that differ from listed_, so a class with
    // Update alone never enters the other two.
    const std::uint8_t want = on ? c->callbacks_ : 0;
    if (want == c->listed_)
        return;
    CallbackList *lists[] = {&fixedList_, &updateList_, &lateList_};
    const std::uint8_t bits[] = {kFixed, kUpdate, kLate};
    for (int i = 0; i < 3; ++i) {
        if ((want & bits[i]) && !(c->listed_ & bits[i]))
            ListAdd(*lists[i], c);
        else if (!(want & bits[i]) && (c->listed_ & bits[i]))
            ListRemove(*lists[i], c);
    }
    c->listed_ = want;
}

// Has to run before the component is freed: the lists hold raw pointers, and one left behind would
// dangle in the next walk.
void Engine::Unlist(Component *c) {
    c->freeing_ = true;
    CallbackList *lists[] = {&fixedList_, &updateList_, &lateList_};
    const std::uint8_t bits[] = {kFixed, kUpdate, kLate};
    for (int i = 0; i < 3; ++i)
        if (c->listed_ & bits[i])
            ListRemove(*lists[i], c);
    c->listed_ = 0;
}

namespace {
constexpr auto ByOrder = [](const auto &a, const auto &b) { return a.order < b.order; };
} // namespace

void Engine::ListAdd(CallbackList &list, Component *c) {
    const CallbackList::Entry e{c->order_, c};
    auto &items = list.items;
    // order_ only grows, so a component newer than all listed ones goes straight to the end and
    // the list stays sorted.
    if (items.empty() || items.back().order < e.order) {
        items.push_back(e);
        return;
    }
    if (!list.walking) {
        list.later.push_back(e); // merged in one pass before the next walk
        return;
    }
    auto at = std::lower_bound(items.begin(), items.end(), e, ByOrder);
    const auto pos = static_cast<std::size_t>(at - items.begin());
    items.insert(at, e);
    // The insert moved everything from pos on up by one, so the cursor moves along; otherwise the
    // current component would be called twice. With the cursor at 3 and an insert at 1, the
    // current one now sits at 4.
    if (pos <= list.cursor)
        ++list.cursor;
}

void Engine::ListRemove(CallbackList &list, Component *c) {
    // A component still waiting in later is looked for there first. From 32 entries on, one merge
    // and the binary search below replace a scan for each removal. During a walk the merge is
    // ruled out, as it would shift slots under the cursor.
    if (!list.later.empty()) {
        if (list.later.size() < 32) {
            auto it = std::find_if(list.later.begin(), list.later.end(),
                                   [c](auto &e) { return e.c == c; });
            if (it != list.later.end()) {
                list.later.erase(it);
                return;
            }
        } else if (!list.walking) {
            ListTidy(list);
        }
    }
    auto &items = list.items;
    const CallbackList::Entry e{c->order_, c};
    auto at = std::lower_bound(items.begin(), items.end(), e, ByOrder);
    if (at != items.end() && at->c == c) {
        // The entry keeps its order, so the list stays sorted for lower_bound; the null pointer
        // makes Walk skip it and ListTidy erase it.
        at->c = nullptr;
        ++list.holes;
        return;
    }
    // Only reachable with a long list of late joiners during a walk.
    auto it = std::find_if(list.later.begin(), list.later.end(), [c](auto &x) { return x.c == c; });
    if (it != list.later.end())
        list.later.erase(it);
}

Engine::WalkSizes Engine::walkSizes() const {
    // Emptied slots do not count, waiting components do: 10 items with 2 holes and 3 in later give
    // 11.
    auto size = [](const CallbackList &l) { return l.items.size() - l.holes + l.later.size(); };
    return {size(fixedList_), size(updateList_), size(lateList_)};
}

// Moves slots, so it has to run outside a walk. Holes are erased first; mid then marks where the
// sorted items end and the sorted newcomers begin, the two runs that inplace_merge needs.
void Engine::ListTidy(CallbackList &list) {
    if (list.holes) {
        std::erase_if(list.items, [](auto &e) { return !e.c; });
        list.holes = 0;
    }
    if (!list.later.empty()) {
        std::sort(list.later.begin(), list.later.end(), ByOrder);
        const auto mid = static_cast<std::ptrdiff_t>(list.items.size());
        list.items.insert(list.items.end(), list.later.begin(), list.later.end());
        list.later.clear();
        std::inplace_merge(list.items.begin(), list.items.begin() + mid, list.items.end(), ByOrder);
    }
}

void Engine::Activate(Component *c) {
    if (c->inBuild_)
        return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run a second time.
        c->awoken_ = true;
        Call(c, "Awake", [c] { c->Awake(); });
        // Awake may have deactivated its own object; OnEnable then waits for the next activation.
        if (!c->gameObject().activeInHierarchy())
            return;
    }
    // enabledNotified_ pairs each OnEnable with one OnDisable, however often Activate and
    // Deactivate are called.
    if (c->enabled() && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        Call(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_)
            pendingStart_.emplace_back(c);
    }
}

void Engine::Deactivate(Component *c) {
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Deactivating the object ends its sequences; disabling the component alone does not.
    if (!c->gameObject().activeInHierarchy())
        if (auto *b = dynamic_cast<Behaviour *>(c))
            StopSequences(b);
}

void Engine::Build(const std::function<void()> &build) {
    ++buildDepth_;
    Guard("scene build", build);
    // Builds can nest; only the outermost one goes on to wake the components.
    if (--buildDepth_ > 0)
        return;
    std::vector<Ref<Component>> list;
    list.swap(pendingAwake_);
    // All flags are cleared before the first Awake runs, because that Awake may activate another
    // component of the list, which Activate would ignore while its flag is set.
    for (auto &ref : list)
        if (Component *c = ref.get())
            c->inBuild_ = false;
    // An earlier Awake may have destroyed a listed component or already woken it; the Ref and the
    // awoken_ test cover both.
    for (auto &ref : list)
        if (Component *c = ref.get())
            if (c->gameObject().activeInHierarchy() && !c->awoken_)
                Activate(c);
}

void Engine::Destroy(GameObject *o) {
    FW_MAIN_THREAD_ONLY("Destroy");
    if (!o || o->markedForDestroy_)
        return;
    // The whole subtree is marked at once, so children report it within this frame, but only the
    // top is queued, as DestroyTree walks down from there.
    std::vector<GameObject *> subtree;
    CollectSubtree(o, subtree);
    for (auto *s : subtree)
        s->markedForDestroy_ = true;
    destroyQueue_.emplace_back(o);
}

void Engine::Destroy(Component *c) {
    FW_MAIN_THREAD_ONLY("Destroy");
    if (!c || c->markedForDestroy_)
        return;
    c->markedForDestroy_ = true;
    destroyComponentQueue_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject *o) {
    if (!o)
        return;
    // Handle 0 is what DoSceneLoad passes over. It tests roots only, so the mark starts at the
    // root even when o is a child.
    std::vector<GameObject *> subtree;
    CollectSubtree(&o->root(), subtree);
    for (auto *s : subtree)
        s->sceneHandle_ = 0;
}

void Engine::CollectSubtree(GameObject *o, std::vector<GameObject *> &out) {
    out.push_back(o);
    for (auto *c : o->children_)
        CollectSubtree(c, out);
}

void Engine::FlushDestroys() {
    // OnDestroy handlers may destroy more; a few rounds settle every chain.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty());
         ++round) {
        // Swapped out, so a Destroy from a handler fills the next round instead of growing the
        // list being walked. What is left after 16 rounds stays queued for the next flush.
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto &c : comps)
            if (c)
                DestroyComponentNow(c.get());
        for (auto &o : objs)
            if (o)
                DestroyTree(o.get());
        Purge();
    }
}

void Engine::DestroyComponentNow(Component *c) {
    Deactivate(c);
    // Deactivate stops sequences only when the object is inactive, so a component removed from an
    // active object needs this call.
    if (auto *b = dynamic_cast<Behaviour *>(c))
        StopSequences(b);
    if (c->awoken_)
        Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    Unlist(c);
    // Emptied, not erased, so the index_ of other components stays right until Purge. The erase
    // from the owner's list below frees c; nothing may use it after that.
    components_[c->index_] = nullptr;
    ++componentHoles_;
    auto &list = c->owner_->components_;
    std::erase_if(list, [c](auto &p) { return p.get() == c; });
}

void Engine::DestroyNow(const std::vector<GameObject *> &roots) {
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto &r : refs)
        if (r)
            DestroyTree(r.get());
    Purge();
}

// Callbacks and freeing of one subtree. The slots it leaves in the lists of all objects and
// components are swept out by Purge, once for a whole batch, so a batch costs what it destroys;
// the queues hold Refs, which empty by themselves.
void Engine::DestroyTree(GameObject *o) {
    // A scene of many small roots destroys them one by one: the lists are reused, unless an
    // OnDestroy reaches another destroy (then it gets its own).
    std::vector<GameObject *> ownSubtree;
    std::vector<Component *> ownComps;
    const bool reuse = destroyDepth_++ == 0;
    std::vector<GameObject *> &subtree = reuse ? scratchObjects_ : ownSubtree;
    std::vector<Component *> &comps = reuse ? scratchComponents_ : ownComps;
    subtree.clear();
    comps.clear();
    CollectSubtree(o, subtree);
    for (auto *s : subtree) {
        s->markedForDestroy_ = true;
        for (auto &c : s->components_)
            comps.push_back(c.get());
    }
    // Each phase covers the whole subtree before the next begins: OnDisable, sequences, OnDestroy,
    // then freeing. A handler can therefore still reach its siblings and children.
    for (auto *c : comps)
        Deactivate(c);
    if (!sequences_.empty()) // the cast is not free, and most scenes run few sequences
        for (auto *c : comps)
            if (auto *b = dynamic_cast<Behaviour *>(c))
                StopSequences(b);
    for (auto *c : comps)
        if (c->awoken_)
            Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    // OnDestroy may have added components or children; collect again before freeing.
    subtree.clear();
    CollectSubtree(o, subtree);
    for (auto *s : subtree)
        for (auto &c : s->components_) {
            Unlist(c.get());
            components_[c->index_] = nullptr;
            ++componentHoles_;
        }
    // A surviving parent must not keep a pointer to the freed child.
    if (o->parent_)
        std::erase(o->parent_->children_, o);
    o->parent_ = nullptr;
    // Freed in creation order, as the list of objects holds them.
    std::sort(subtree.begin(), subtree.end(),
              [](GameObject *a, GameObject *b) { return a->index_ < b->index_; });
    for (auto *s : subtree) {
        // Moved out first, so the slot is already null while the object's destructor runs.
        auto owned = std::move(objects_[s->index_]);
        ++objectHoles_;
        owned.reset();
    }
    subtree.clear();
    comps.clear();
    --destroyDepth_;
}

void Engine::Purge() {
    CompactComponents();
    CompactObjects();
}

void Engine::CompactComponents() {
    if (!componentHoles_)
        return;
    // Erasing shifts the later entries, so every index_ is renumbered; destruction finds slots
    // through it.
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->index_ = i;
    componentHoles_ = 0;
}

void Engine::CompactObjects() const {
    if (!objectHoles_)
        return;
    std::erase_if(objects_, [](auto &p) { return !p; });
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->index_ = i;
    objectHoles_ = 0;
}

void Engine::SendApplicationFocus(bool hasFocus) {
    ++busy_;
    // Taken up front: components added by a handler are not told of this change. The index stays
    // good when the vector reallocates, and the raised busy_ defers a LoadSceneNow that would free
    // components under the loop.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component *c = components_[i];
        if (c && c->awoken_ && c->isActiveAndEnabled())
            Call(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
    --busy_;
}

void Engine::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(Queue().mutex);
    Queue().work.push_back(std::move(work));
}

// ---- sequences ------------------------------------------------------------------------------

void Engine::StartSequence(Behaviour *owner, Sequence s) {
    // The coroutine handle now belongs to the engine, which has to destroy it on each path, the
    // refusal below included.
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
    RunningSequence &r = *rec;
    sequences_.push_back(std::move(rec));
    ++owner->runningSequences_;
    // The body runs here up to its first suspension, before StartSequence returns. r stays valid
    // if it starts further sequences, since the vector holds the records by pointer.
    ResumeSequence(r);
}

void Engine::ResumeSequence(RunningSequence &r) {
    // While this is set, StopSequences only marks the record as cancelled: a coroutine frame must
    // not be destroyed while it executes.
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto &promise = r.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception &e) {
            Log::Error("Exception in " + TypeName(typeid(*r.owner)) + " sequence: " + e.what());
        } catch (...) {
            Log::Error("Exception in " + TypeName(typeid(*r.owner)) +
                       " sequence: unknown exception");
        }
    }
    if (r.handle.done() || r.cancelled || promise.error) {
        r.handle.destroy();
        r.handle = {};
        // The body may have destroyed its owner; the token tells, without touching the owner.
        if (*r.ownerToken)
            --r.owner->runningSequences_;
        return;
    }
    // At time 10 a wait of 0.5 resumes in the first frame that reaches 10.5. A wait of 0 is due at
    // once, and waitFrame is what holds it until the next frame.
    r.wakeTime = Time::time + promise.waitSeconds;
    r.waitFrame = Time::frameCount;
}

void Engine::StopSequences(Behaviour *owner) {
    if (owner->runningSequences_ == 0)
        return;
    for (auto &r : sequences_) {
        if (r->owner != owner || !r->handle || r->cancelled)
            continue;
        if (r->running) {
            r->cancelled = true; // destroyed once it suspends
        } else {
            // Only the handle goes. The record stays until RunSequences sweeps it, so a stop from
            // inside that loop moves no entries.
            r->handle.destroy();
            r->handle = {};
            --owner->runningSequences_;
        }
    }
}

void Engine::RunSequences() {
    // Sequences started during the loop have already run their first part, so they are left out of
    // this pass.
    const std::size_t n = sequences_.size();
    bool finished = false;
    for (std::size_t i = 0; i < n; ++i) {
        RunningSequence &r = *sequences_[i];
        if (r.handle && !r.running && r.waitFrame < Time::frameCount && Time::time >= r.wakeTime)
            ResumeSequence(r);
        finished |= !r.handle;
    }
    if (finished)
        std::erase_if(sequences_, [](auto &r) { return !r->handle; });
}

// ---- delayed calls --------------------------------------------------------------------------

void Engine::AddInvoke(Behaviour *owner, std::string_view method, float seconds) {
    invokes_.push_back({owner, owner->LifetimeToken(), std::string(method), Time::time + seconds,
                        Time::frameCount});
}

void Engine::CancelInvokes(Behaviour *owner, std::string_view method, bool all) {
    // Marked, not erased, because a called method may cancel while RunInvokes is walking the list.
    for (auto &inv : invokes_)
        if (inv.owner == owner && (all || inv.method == method))
            inv.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour *owner, std::string_view method) const {
    for (auto &inv : invokes_)
        if (!inv.cancelled && inv.owner == owner && inv.method == method && *inv.ownerToken)
            return true;
    return false;
}

void Engine::RunInvokes() {
    // A called method may Invoke again and reallocate invokes_, so entries are indexed afresh each
    // time and the method name is copied. New entries lie past n.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || !*invokes_[i].ownerToken) {
            invokes_[i].cancelled = true;
            continue;
        }
        // The frame test keeps a delay of 0 from firing in the frame that asked for it.
        if (invokes_[i].scheduledFrame >= Time::frameCount || Time::time < invokes_[i].dueTime)
            continue;
        // Set before the call, so IsInvoking no longer counts this entry inside the method, and
        // one that throws is not repeated.
        invokes_[i].cancelled = true;
        Behaviour *owner = invokes_[i].owner;
        const std::string method = invokes_[i].method;
        const auto *fn = owner->Methods().Find(method);
        if (!fn) {
            Log::Error("Invoke: " + TypeName(typeid(*owner)) + " has no method named '" + method +
                       "'");
            continue;
        }
        Call(owner, method.c_str(), [&] { (*fn)(*owner); });
    }
    std::erase_if(invokes_, [](auto &inv) { return inv.cancelled; });
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    // The new scene replaces any that shares its name or its index, so a lookup by either finds at
    // most one.
    std::erase_if(scenes_, [&](auto &s) { return s.name == name || s.buildIndex == buildIndex; });
    scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

void Engine::LoadScene(std::string_view name) {
    FW_MAIN_THREAD_ONLY("SceneManager::LoadScene");
    for (auto &s : scenes_)
        if (s.name == name) {
            // Only noted here; the next Step loads it before anything else runs. Of several
            // requests the last one counts.
            pending_ = s.buildIndex;
            return;
        }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
}

void Engine::LoadScene(int buildIndex) {
    FW_MAIN_THREAD_ONLY("SceneManager::LoadScene");
    for (auto &s : scenes_)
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
    FW_MAIN_THREAD_ONLY("Engine::LoadSceneNow");
    // Inside a frame or a load, objects whose callbacks are still on the stack would be freed, so
    // the request is kept for later.
    if (busy_ > 0) {
        deferredLoad_ = buildIndex;
        return;
    }
    pending_ = buildIndex;
    DoSceneLoad();
}

void Engine::LoadPendingSceneNow() {
    if (pending_)
        DoSceneLoad();
}

void Engine::DoSceneLoad() {
    const int index = *pending_;
    // Cleared before the unload and the build, so a LoadScene made by a handler or an Awake stays
    // as a new request.
    pending_.reset();
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](auto &s) { return s.buildIndex == index; });
    if (it == scenes_.end())
        return;
    ++busy_;
    Log::Flush();
    for (auto &s : systems_)
        Guard("scene unload", [&] { s->BeforeSceneUnload(); });
    std::vector<GameObject *> roots;
    for (auto &o : objects())
        if (!o->parent() && o->sceneHandle_ != 0)
            roots.push_back(o.get());
    DestroyNow(roots);
    // Handle and active scene change before the build: NewObject stamps new roots with the handle,
    // and an Awake already finds the new scene active.
    ++sceneHandle_;
    active_ = {it->name, it->buildIndex};
    SceneBuilder build = it->build; // the builder may register scenes
    Build(build);
    --busy_;
    if (deferredLoad_) { // asked for while this load ran: the next frame's
        pending_ = *deferredLoad_;
        deferredLoad_.reset();
    }
}

} // namespace fw
