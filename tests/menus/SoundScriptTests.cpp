/*
 * Runs the shared persistent-audio checks on SoundScript, then checks that its static accessor is
 * empty until a component exists.
 */
#include "MenuFixture.h"
#include "PersistentAudioTests.h"

using m1test::MenuFixture;

namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Sound, PersistentAudioTest, ::testing::Types<SoundScript>);

TEST_F(MenuFixture, InstsnceReadsTheSoundInstance) {
    EXPECT_FALSE(SoundScript::instsnce());
    auto *s = fw::GameObject::Create("Sound")->AddComponent<SoundScript>();
    EXPECT_EQ(SoundScript::instsnce().get(), s);
}

} // namespace
