// The per-frame walks visit only components that declare the callback and are started, active
// and enabled, in creation order, with the rules for changes during a walk that a walk over
// every component had.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Log.h"

using namespace fw;
using Events = std::vector<std::string>;

namespace {

struct Idle : Behaviour {}; // no per-frame work: never walked
struct Fixed : Behaviour {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
};
struct AllThree : Behaviour {
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};
struct Hidden : Behaviour { // a private override still counts
private:
    void Update() override { ++calls; }

public:
    int calls = 0;
};
struct FromBase : Fixed {}; // inherits its base's callback

// Runs `action` in its first Update.
struct Once : Behaviour {
    std::function<void()> action;
    void Update() override {
        // The action is taken out before it is called, so it runs once, and it could set a new one
        // for the next frame.
        if (auto a = std::exchange(action, nullptr))
            a();
    }
};

// The recorder keeps a pointer to the caller's list, so the list must outlive it. The tests
// declare the events before the engine, which is therefore destroyed first.
Recorder *Rec(GameObject *o, Events &ev, std::string id) {
    auto *r = o->AddComponent<Recorder>();
    r->out = &ev;
    r->id = std::move(id);
    r->recordFrames = true;
    return r;
}

// The colon is part of the suffix, so asking for "Update" does not also pick up "a:LateUpdate".
// The order of events is kept.
Events Only(const Events &ev, const std::string &what) {
    Events out;
    for (auto &e : ev)
        if (e.ends_with(":" + what))
            out.push_back(e);
    return out;
}

} // namespace

TEST(FrameLists, OnlyStartedActiveEnabledComponentsWithTheCallbackAreWalked) {
    Engine engine;
    for (int i = 0; i < 100; ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    GameObject *a = GameObject::Create("a");
    auto *fixed = a->AddComponent<Fixed>();
    auto *all = GameObject::Create("b")->AddComponent<AllThree>();
    auto *hidden = GameObject::Create("c")->AddComponent<Hidden>();
    auto *derived = GameObject::Create("d")->AddComponent<FromBase>();
    auto sizes = [&] {
        auto s = engine.walkSizes();
        return std::vector<std::size_t>{s.fixedUpdate, s.update, s.lateUpdate};
    };
    using Sizes = std::vector<std::size_t>;
    EXPECT_EQ(sizes(), (Sizes{0, 0, 0})) << "nothing is walked before Start";
    engine.Step();
    // FixedUpdate is walked for Fixed, AllThree and FromBase, Update for AllThree and Hidden, and
    // LateUpdate for AllThree alone. The 100 idle components add nothing.
    EXPECT_EQ(sizes(), (Sizes{3, 2, 1}));
    EXPECT_EQ(hidden->calls, 1);

    GameObject *off = GameObject::Create("off");
    off->SetActive(false);
    struct Case {
        const char *what;
        // The cases share one scene, so each undo must bring the walks back to 3, 2, 1 before the
        // next case starts.
        std::function<void()> change, undo;
        Sizes during;
    };
    // Disabling `fixed` or hiding `derived` costs one FixedUpdate, while switching off the object
    // of `all` costs one entry in each walk. The last undo activates the parent and leaves the
    // child under it.
    const Case cases[] = {
        {"disabled",
         [&] { fixed->SetEnabled(false); },
         [&] { fixed->SetEnabled(true); },
         {2, 2, 1}},
        {"object inactive",
         [&] { all->gameObject().SetActive(false); },
         [&] { all->gameObject().SetActive(true); },
         {2, 1, 0}},
        {"under an inactive parent",
         [&] { derived->gameObject().SetParent(off); },
         [&] { off->SetActive(true); },
         {2, 2, 1}},
    };
    for (auto &c : cases) {
        c.change();
        engine.Step();
        EXPECT_EQ(sizes(), c.during) << c.what;
        c.undo();
        engine.Step();
        EXPECT_EQ(sizes(), (Sizes{3, 2, 1})) << c.what << " undone";
    }
    engine.Destroy(all);
    engine.Destroy(a);
    engine.Step();
    // What remains is `derived` with FixedUpdate and `hidden` with Update.
    EXPECT_EQ(sizes(), (Sizes{1, 1, 0})) << "destroyed ones leave the walks";
}

TEST(FrameLists, WalksKeepCreationOrderThroughDisableAndEnable) {
    Events ev;
    Engine engine;
    Recorder *r[3];
    engine.Build([&] {
        for (int i = 0; i < 3; ++i)
            r[i] = Rec(GameObject::Create("o"), ev, std::string(1, static_cast<char>('a' + i)));
    });
    engine.Step();
    // One recorder leaves by its own flag and one through its object. They come back in reverse, b
    // before a, so a walk that just appended them would run c, b, a.
    r[0]->SetEnabled(false);
    r[1]->gameObject().SetActive(false);
    engine.Step();
    r[1]->gameObject().SetActive(true);
    r[0]->SetEnabled(true);
    // Drops what was recorded while a and b were away.
    ev.clear();
    engine.Step();
    EXPECT_EQ(Only(ev, "Update"), (Events{"a:Update", "b:Update", "c:Update"}));
    EXPECT_EQ(Only(ev, "LateUpdate"), (Events{"a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));
}

TEST(FrameLists, ChangesDuringAWalkFollowCreationOrder) {
    Events ev;
    Engine engine;
    Recorder *before = nullptr, *after = nullptr, *gone = nullptr, *hidden = nullptr;
    Once *actor = nullptr;
    // Creation order is what this test turns on: `before` and `hidden` come ahead of the actor,
    // `after` and `gone` behind it.
    engine.Build([&] {
        before = Rec(GameObject::Create("before"), ev, "before");
        hidden = Rec(GameObject::Create("hidden"), ev, "hidden");
        actor = GameObject::Create("actor")->AddComponent<Once>();
        after = Rec(GameObject::Create("after"), ev, "after");
        gone = Rec(GameObject::Create("gone"), ev, "gone");
    });
    engine.Step(); // all started
    // Both start disabled, so that enabling them from the action is a real change, once on each
    // side of the actor.
    before->SetEnabled(false);
    after->SetEnabled(false);
    actor->action = [&] {
        before->SetEnabled(true); // behind the walk: from the next frame
        after->SetEnabled(true);  // ahead of it: this frame
        // Its Update has already run this frame, but its LateUpdate has not and must be skipped.
        hidden->gameObject().SetActive(false);
        Rec(GameObject::Create("new"), ev, "new"); // starts next frame
        engine.Destroy(&gone->gameObject());       // at the end of this frame
    };
    ev.clear();
    engine.Step();
    // `before` is missing because the walk had passed its place. It does appear in LateUpdate
    // below, since that walk begins after the change.
    EXPECT_EQ(Only(ev, "Update"), (Events{"hidden:Update", "after:Update", "gone:Update"}));
    EXPECT_EQ(Only(ev, "LateUpdate"),
              (Events{"before:LateUpdate", "after:LateUpdate", "gone:LateUpdate"}));
    ev.clear();
    engine.Step();
    EXPECT_EQ(Only(ev, "Start"), (Events{"new:Start"}));
    // `new` was created last and so runs last, after its Start; `hidden` and `gone` have dropped
    // out.
    EXPECT_EQ(Only(ev, "Update"), (Events{"before:Update", "after:Update", "new:Update"}));
}

// A component that turns itself back on while it is freed stays off the walks.
TEST(FrameLists, AComponentBeingFreedDoesNotRejoin) {
    struct Stubborn : Behaviour {
        void Update() override {}
        // Runs while the Behaviour part still exists, so the call is valid, but a walk that took
        // the component in now would keep a pointer to freed memory.
        ~Stubborn() override { SetEnabled(true); }
    };
    Engine engine;
    auto *s = GameObject::Create("s")->AddComponent<Stubborn>();
    engine.Step();
    // Disabled first, so that the call in the destructor is a change from off to on.
    s->SetEnabled(false);
    engine.Destroy(&s->gameObject());
    engine.Step();
    EXPECT_EQ(engine.walkSizes().update, 0u);
    engine.Step(); // would walk a freed component
}
