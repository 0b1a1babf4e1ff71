/*
 * Steps a real Engine frame by frame and compares what its objects did with exact expected lists,
 * mostly strings that Recorder components append to a vector owned by the test. Callbacks come
 * from three places: the end of Build, direct calls such as SetActive, SetEnabled and SetParent,
 * and Step, which runs Start, the updates and the queued destroys. A test therefore checks its
 * list between those calls to pin down which of them caused an entry. The last test has no engine
 * and exercises the static Log, whose lines and settings carry over between tests unless they are
 * reset.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Log.h"

using namespace fw;
using Events = std::vector<std::string>;

namespace {

// Recorder keeps only a pointer to `ev`, so the list must outlive the component. While `out` is
// null, Rec drops entries silently: a call outside Build loses Awake and OnEnable without any
// error.
Recorder *AddRecorder(GameObject *o, Events &ev, std::string id, bool frames = false) {
    auto *r = o->AddComponent<Recorder>();
    r->out = &ev;
    r->id = std::move(id);
    r->recordFrames = frames;
    return r;
}

} // namespace

TEST(Lifecycle, CallbackOrderAcrossFramesAndDestroy) {
    Events ev; // outlives the engine, which reports OnDisable/OnDestroy as it closes
    Engine engine;
    GameObject *o = GameObject::Create("a");
    // Outside a build, Awake and OnEnable run as the component is added; fields come after, so
    // fixtures add recorders with `out` unset and set it in a build instead.
    engine.Build([&] { AddRecorder(o, ev, "a", true); });
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable"}));
    engine.Step();
    engine.Step();
    engine.Destroy(o);
    EXPECT_EQ(ev.back(), "a:LateUpdate") << "destroy waits for the end of the frame";
    engine.Step();
    // There are three Update/LateUpdate pairs although only two steps came before Destroy: the
    // object still runs the whole frame at whose end it goes. Start appears once, ahead of the
    // first Update, and OnDisable comes before OnDestroy.
    EXPECT_EQ(ev,
              (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                      "a:LateUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

// The child's own active flag is never touched here; it is inactive only through its parent. That
// alone holds back Awake, both at the end of the build and during a Step.
TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    Events ev; // outlives the engine, which reports OnDisable/OnDestroy as it closes
    Engine engine;
    GameObject *parent = GameObject::Create("p");
    GameObject *child = GameObject::Create("c", parent);
    parent->SetActive(false);
    engine.Build([&] { AddRecorder(child, ev, "c"); });
    engine.Step();
    EXPECT_TRUE(ev.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(ev, (Events{"c:Awake", "c:OnEnable"}));
    engine.Step();
    // No Step separates these two calls, so the OnDisable and OnEnable expected below must come
    // from within SetActive itself. Start is already in the list from the Step above.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(ev, (Events{"c:Awake", "c:OnEnable", "c:Start", "c:OnDisable", "c:OnEnable"}))
        << "Awake and Start run once";
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
    Events ev; // outlives the engine, which reports OnDisable/OnDestroy as it closes
    Engine engine;
    GameObject *o = GameObject::Create("o");
    Recorder *r = nullptr;
    engine.Build([&] {
        r = AddRecorder(o, ev, "r", true);
        // Runs before the build ends, so before any callback. That is why the list holds Awake
        // alone, with no OnEnable/OnDisable pair.
        r->SetEnabled(false);
    });
    engine.Step();
    EXPECT_EQ(ev, (Events{"r:Awake"}));
    r->SetEnabled(true);
    engine.Step();
    // Start was held back during the first Step and comes only now, after OnEnable and before the
    // first Update: it waits for the component to be enabled, not just for its object to be
    // active.
    EXPECT_EQ(ev, (Events{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, DestroyedObjectStaysUsableForTheRestOfTheFrame) {
    Engine engine;
    GameObject *target = GameObject::Create("target");
    Ref<GameObject> ref = target;
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawAfterDestroy = false;
        void Update() override {
            Destroy(victim.get());
            // The result has to be taken here, inside the frame, because the Ref is already empty
            // once Step returns. Testing `victim` first keeps the name from being read through an
            // empty Ref, which would throw.
            sawAfterDestroy = victim && victim->name == "target";
        }
    };
    Killer *k = nullptr;
    engine.Build([&] {
        k = GameObject::Create("killer")->AddComponent<Killer>();
        k->victim = target;
    });
    engine.Step();
    EXPECT_TRUE(k->sawAfterDestroy);
    EXPECT_FALSE(ref) << "gone after the frame";
    EXPECT_THROW(ref->SetActive(true), MissingReference);
}

// Only `p` is passed to Destroy. The grandchild shows that destruction goes down the whole tree
// and not just one level. The children are held as Ref because a raw pointer could not be tested
// once its object is gone.
TEST(Lifecycle, ChildrenAreDestroyedWithTheirParent) {
    Engine engine;
    GameObject *p = GameObject::Create("p");
    Ref<GameObject> c = GameObject::Create("c", p);
    Ref<GameObject> gc = GameObject::Create("gc", c.get());
    engine.Destroy(p);
    engine.Step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(gc);
    EXPECT_TRUE(engine.objects().empty());
}

TEST(Lifecycle, ExceptionEndsOnlyItsCallback) {
    Engine engine;
    Log::Clear();
    // `list` is empty, so at(3) throws std::out_of_range and `++after` is never reached. `after`
    // staying 0 proves that the callback was cut short.
    struct Thrower : Behaviour {
        int after = 0;
        std::vector<int> list;
        void Update() override {
            (void)list.at(3); // out of range
            ++after;
        }
    };
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto *t = GameObject::Create("t")->AddComponent<Thrower>();
    auto *c = GameObject::Create("c")->AddComponent<Counter>();
    engine.Step();
    engine.Step();
    EXPECT_EQ(t->after, 0);
    EXPECT_EQ(c->updates, 2);
    auto lines = Log::Lines();
    // Two steps give two entries, one per throw, so Thrower is called again after its first
    // failure instead of being switched off. Log::Clear above keeps lines from earlier tests out
    // of this count.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Thrower.Update"), std::string::npos) << lines[0].text;
}

TEST(Lifecycle, RefThrowsMissingReferenceWhenEmpty) {
    Engine engine;
    Ref<GameObject> none;
    EXPECT_THROW(none->SetActive(false), MissingReference);
    EXPECT_TRUE(none == nullptr);
}

TEST(Lifecycle, FocusReachesEveryEnabledActiveComponent) {
    Events ev; // outlives the engine, which reports OnDisable/OnDestroy as it closes
    Engine engine;
    GameObject *a = GameObject::Create("a");
    GameObject *b = GameObject::Create("b");
    engine.Build([&] {
        AddRecorder(a, ev, "a");
        AddRecorder(b, ev, "b");
    });
    b->SetActive(false);
    // Drops the Awake and OnEnable entries and the OnDisable of `b`, leaving only what the focus
    // call adds. No Step follows, so the callback must arrive during SendApplicationFocus.
    ev.clear();
    engine.SendApplicationFocus(false);
    EXPECT_EQ(ev, (Events{"a:Focus:0"}));
}

TEST(Lifecycle, FindByNamePathTagAndType) {
    Engine engine;
    GameObject *root = GameObject::Create("Canvas");
    GameObject *panel = GameObject::Create("Panel", root);
    GameObject *button = GameObject::Create("Ok", panel);
    button->tag = "Char";
    // Added outside a build with `out` null, which is harmless here: the component serves only as
    // a type to search for.
    auto *rec = button->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Ok"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Ok"), button);
    EXPECT_EQ(GameObject::FindWithTag("Char"), button);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), rec);
    EXPECT_EQ(root->FindChild("Panel/Ok"), button);
    // Makes the button inactive through its parent while its own flag stays set. Find and the
    // plain type search then skip it; passing true to the type search brings it back.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Ok"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), rec);
    EXPECT_EQ(root->FindChild("Panel/Ok"), button) << "child lookup includes inactive";
}

TEST(Transform, WorldPoseThroughParentsAndEulerConvention) {
    Engine engine;
    GameObject *p = GameObject::Create("p");
    GameObject *c = GameObject::Create("c", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    c->transform().SetLocalPosition({0, 0, 1});
    const glm::vec3 w = c->transform().position();
    // The parent's yaw of 90 turns the local offset (0, 0, 1) into (1, 0, 0), and adding the
    // parent's position (10, 0, 0) gives (11, 0, 0).
    EXPECT_NEAR(w.x, 11.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    c->transform().SetPosition({0, 0, 0});
    // Seen from the parent, the world origin lies at (-10, 0, 0). Undoing the yaw turns -X into
    // -Z, hence a local z of -10.
    EXPECT_NEAR(c->transform().localPosition().z, -10.0f, 1e-4f);

    // The angles 270 and 350 must come back as they went in, not as the equivalent -90 and -10, so
    // ToEuler has to report angles in the 0 to 360 range.
    for (glm::vec3 e : {glm::vec3(30, 45, 60), glm::vec3(0, 270, 0), glm::vec3(350, 10, 0)}) {
        glm::vec3 back = Transform::ToEuler(Transform::Euler(e));
        EXPECT_NEAR(back.x, e.x, 1e-3f);
        EXPECT_NEAR(back.y, e.y, 1e-3f);
        EXPECT_NEAR(back.z, e.z, 1e-3f);
    }
    // Yaw 90 turns forward (+Z) to +X.
    const glm::vec3 f = Transform::Euler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

TEST(Lifecycle, ReparentingUnderInactiveParentDeactivates) {
    Events ev; // outlives the engine, which reports OnDisable/OnDestroy as it closes
    Engine engine;
    GameObject *off = GameObject::Create("off");
    off->SetActive(false);
    GameObject *o = GameObject::Create("o");
    engine.Build([&] { AddRecorder(o, ev, "o"); });
    o->SetParent(off);
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(ev.back(), "o:OnDisable");
    // `off` is now the parent of `o`, so this call would close a loop in the hierarchy. SetParent
    // refuses it by throwing.
    EXPECT_THROW(off->SetParent(o), std::invalid_argument);
}

TEST(Log, KeepsTheNewestLinesWithAbsoluteIndices) {
    Log::SetEcho(false);
    Log::Clear();
    for (int i = 0; i < 100005; ++i)
        Log::Info("line " + std::to_string(i));
    EXPECT_EQ(Log::Count(), 100005u);
    EXPECT_EQ(Log::Lines().size(), 100000u);
    EXPECT_EQ(Log::Lines().front().text, "line 5");
    auto tail = Log::LinesSince(100003);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].text, "line 100003");
    EXPECT_EQ(Log::LinesSince(2).size(), 100000u) << "dropped lines are simply gone";
    Log::Clear();
    Log::SetEcho(true);
}
