/*
 * Checks that a SceneLoad component asks for build index 1 on its first frame and not before. The
 * request is only pending after that step; the second step makes the switch.
 */
#include "MenuFixture.h"
#include "menus/SceneLoad.h"

using m1test::MenuFixture;

namespace {

TEST_F(MenuFixture, SceneLoadPassesOnToBuildIndexOneOnItsFirstFrame) {
    engine.RegisterScene("Boot", 0,
                         [] { fw::GameObject::Create("Boot")->AddComponent<SceneLoad>(); });
    engine.RegisterScene("Splash", 1, [] { fw::GameObject::Create("splash-root"); });
    engine.LoadSceneNow(0);
    EXPECT_FALSE(engine.HasPendingSceneLoad()) << "nothing before the first frame";
    engine.Step();
    EXPECT_TRUE(engine.HasPendingSceneLoad());
    engine.Step();
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    EXPECT_NE(fw::GameObject::Find("splash-root"), nullptr);
}

} // namespace
