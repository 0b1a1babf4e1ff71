/*
 * Switches between a menu scene and a level scene and counts by name which objects are still
 * there. An object carrying the component survives with its children once it has had a first
 * frame, while an unmarked one goes with its scene. Since the menu builds a new carrier at every
 * load, the copies add up.
 */
#include "MenuFixture.h"
#include "menus/DontDestroyOnLoad.h"

using m1test::MenuFixture;

namespace {

// Leaves out objects already marked for destruction, which may still be in the engine's list.
int CountNamed(const std::string &name) {
    int n = 0;
    for (const auto &o : fw::Engine::Get().objects())
        n += o->name == name && !o->IsMarkedForDestroy();
    return n;
}

TEST_F(MenuFixture, DontDestroyOnLoadKeepsItsObjectAndEveryLoadAddsAnother) {
    engine.RegisterScene("Menu", 1, [] {
        auto *keeper = fw::GameObject::Create("Keeper");
        fw::GameObject::Create("Child", keeper);
        keeper->AddComponent<DontDestroyOnLoad>();
        fw::GameObject::Create("Plain");
    });
    engine.RegisterScene("Level", 2, [] { fw::GameObject::Create("level-root"); });
    engine.LoadSceneNow(1);
    engine.Step();
    // The first pass finds one keeper; the menu loaded at its end makes a second, so the next pass
    // finds two.
    for (int load = 1; load <= 2; ++load) {
        engine.LoadScene(2);
        engine.Step();
        EXPECT_EQ(CountNamed("Keeper"), load) << "no search for an earlier copy";
        EXPECT_EQ(CountNamed("Child"), load) << "children travel with it";
        EXPECT_EQ(CountNamed("Plain"), 0);
        engine.LoadScene(1);
        engine.Step();
    }
}

TEST_F(MenuFixture, DontDestroyOnLoadMarksOnlyOnItsFirstFrame) {
    // A scene left before the carrier's first frame loses it like any other object.
    engine.RegisterScene("Menu", 1, [] {
        auto *hidden = Panel("Hidden", false);
        hidden->AddComponent<DontDestroyOnLoad>();
    });
    engine.RegisterScene("Level", 2, [] {});
    engine.LoadSceneNow(1);
    engine.Step();
    engine.LoadScene(2);
    engine.Step();
    EXPECT_EQ(CountNamed("Hidden"), 0);
}

} // namespace
