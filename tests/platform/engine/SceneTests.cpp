#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

struct Marker : Behaviour {
    static inline int awakes = 0;
    static inline Ref<Marker> first;
    int value = 0;
    void Awake() override {
        ++awakes;
        // Keep-first singleton: later copies remove themselves.
        if (first && first.get() != this) {
            Destroy(&gameObject());
            return;
        }
        first = this;
        DontDestroyOnLoad(&gameObject());
    }
};

struct FieldReader : Behaviour {
    int seenInAwake = -1;
    int field = 0;
    void Awake() override { seenInAwake = field; }
};

void RegisterTwoScenes(Engine &engine, FieldReader **reader) {
    engine.RegisterScene("Menu", 1, [reader] {
        GameObject::Create("menu-root");
        GameObject::Create("Persistent")->AddComponent<Marker>();
        auto *r = GameObject::Create("reader")->AddComponent<FieldReader>();
        r->field = 42; // set after AddComponent, as a scene builder does
        *reader = r;
    });
    engine.RegisterScene("Game", 2, [] { GameObject::Create("game-root"); });
}

} // namespace

TEST(Scenes, LoadsNextFrameWithSurvivorsAndFieldsSetBeforeAwake) {
    Engine engine;
    Marker::awakes = 0;
    Marker::first = nullptr;
    FieldReader *reader = nullptr;
    RegisterTwoScenes(engine, &reader);
    engine.LoadScene("Menu");
    EXPECT_EQ(GameObject::Find("menu-root"), nullptr) << "loads wait for the next frame";
    engine.Step();
    ASSERT_NE(GameObject::Find("menu-root"), nullptr);
    EXPECT_EQ(reader->seenInAwake, 42);
    EXPECT_EQ(engine.activeScene().name, "Menu");
    Ref<FieldReader> readerRef = reader;

    engine.LoadScene(2);
    engine.Step();
    EXPECT_EQ(engine.activeScene().buildIndex, 2);
    EXPECT_EQ(GameObject::Find("menu-root"), nullptr);
    EXPECT_NE(GameObject::Find("game-root"), nullptr);
    EXPECT_NE(GameObject::Find("Persistent"), nullptr) << "survives the load";
    EXPECT_FALSE(readerRef) << "a Ref to a destroyed scene's component is empty";

    engine.LoadScene("Menu"); // the second Marker destroys itself
    engine.Step();
    engine.Step();
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_TRUE(Marker::first);
}

TEST(Scenes, ReloadAndUnknownScene) {
    Engine engine;
    Log::Clear();
    FieldReader *reader = nullptr;
    RegisterTwoScenes(engine, &reader);
    engine.LoadSceneNow(2);
    Ref<GameObject> before = GameObject::Find("game-root");
    engine.ReloadActiveScene();
    engine.Step();
    EXPECT_FALSE(before);
    EXPECT_NE(GameObject::Find("game-root"), nullptr);
    engine.LoadScene("Nowhere");
    engine.Step();
    EXPECT_EQ(engine.activeScene().name, "Game");
    EXPECT_TRUE(Log::Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST(Scenes, TimeScaleOutlivesSceneLoads) {
    Engine engine;
    FieldReader *reader = nullptr;
    RegisterTwoScenes(engine, &reader);
    engine.LoadSceneNow(1);
    Time::timeScale = 0.0f;
    engine.LoadScene(2);
    engine.Step();
    EXPECT_EQ(Time::timeScale, 0.0f);
}

namespace {
struct StartCounter : Behaviour {
    static inline int starts = 0;
    void Start() override { ++starts; }
};
} // namespace

// Start-up takes a boot scene's hand-over at once: the next scene is built (Awake has run) but
// its first frame has not.
TEST(Scenes, APendingLoadCanBeTakenAtOnce) {
    Engine engine;
    StartCounter::starts = 0;
    engine.RegisterScene("Boot", 0, [] {});
    engine.RegisterScene("Next", 1,
                         [] { GameObject::Create("next-root")->AddComponent<StartCounter>(); });
    engine.LoadSceneNow(0);
    engine.LoadPendingSceneNow(); // nothing asked: nothing happens
    EXPECT_EQ(engine.activeScene().name, "Boot");
    engine.LoadScene(1);
    engine.LoadPendingSceneNow();
    EXPECT_EQ(engine.activeScene().name, "Next");
    EXPECT_FALSE(engine.HasPendingSceneLoad());
    ASSERT_NE(GameObject::Find("next-root"), nullptr);
    EXPECT_EQ(StartCounter::starts, 0);
    engine.Step();
    EXPECT_EQ(StartCounter::starts, 1);
    EXPECT_EQ(engine.activeScene().name, "Next") << "no second load";
}

namespace {

// Loads another scene at once from its first Update, with more of its scene still to be walked.
struct LoadNowInUpdate : Behaviour {
    int target = 0;
    bool done = false;
    void Update() override {
        if (!std::exchange(done, true))
            Engine::Get().LoadSceneNow(target);
    }
};
struct Counter : Behaviour {
    static inline int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

} // namespace

// Freeing the scene under the walk was a use after free (AddressSanitizer builds show it): the
// load waits for the end of the frame, and what came after the caller finishes its frame.
TEST(Scenes, LoadSceneNowInsideAFrameWaitsForTheEndOfTheFrame) {
    Engine engine;
    Counter::updates = Counter::lates = 0;
    engine.RegisterScene("Field", 1, [] {
        GameObject::Create("field-root")->AddComponent<LoadNowInUpdate>()->target = 2;
        for (int i = 0; i < 50; ++i)
            GameObject::Create("after")->AddComponent<Counter>();
    });
    engine.RegisterScene("Barn", 2, [] {
        GameObject::Create("barn-root");
        Engine::Get().LoadSceneNow(3); // from a build: waits for the next frame
    });
    engine.RegisterScene("Shed", 3, [] { GameObject::Create("shed-root"); });
    engine.LoadSceneNow(1);
    engine.Step();
    EXPECT_EQ(Counter::updates, 50);
    EXPECT_EQ(Counter::lates, 50) << "the frame ran to its end";
    EXPECT_EQ(engine.activeScene().name, "Barn");
    EXPECT_EQ(GameObject::Find("field-root"), nullptr);
    EXPECT_NE(GameObject::Find("barn-root"), nullptr);
    EXPECT_TRUE(engine.HasPendingSceneLoad());
    engine.Step();
    EXPECT_EQ(engine.activeScene().name, "Shed");
    EXPECT_NE(GameObject::Find("shed-root"), nullptr);
}
