/*
 * Runs the shared persistent-audio suite on MusicScript and checks that its static accessor is
 * empty until a component exists, then returns it.
 */
#include "MenuFixture.h"
#include "PersistentAudioTests.h"

using m1test::MenuFixture;

namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Music, PersistentAudioTest, ::testing::Types<MusicScript>);

TEST_F(MenuFixture, InstsnceReadsTheMusicInstance) {
    EXPECT_FALSE(MusicScript::instsnce());
    auto *m = fw::GameObject::Create("Music")->AddComponent<MusicScript>();
    EXPECT_EQ(MusicScript::instsnce().get(), m);
}

} // namespace
