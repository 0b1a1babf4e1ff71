/*
 * Defines a typed suite for a component type with a static instance handle. The fixture registers
 * two scenes that each bring their own copy of the persistent object, and the tests check that the
 * first copy keeps the handle, that later copies are destroyed, and that the handle is free again
 * once its holder is gone. Destruction is completed by a step, so live objects are counted only
 * after one.
 */
#pragma once
// The keep-first behaviour that MusicScript and SoundScript share, as one typed suite that each
// class's test file instantiates.
#include "MenuFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

template <class T> struct PersistentAudioTest : m1test::MenuFixture {
    // Each scene holds one copy of the persistent object, with its playing source.
    void RegisterScenes() {
        for (int i : {1, 2})
            engine.RegisterScene(i == 1 ? "MainMenu" : "GamePlay", i, [] {
                auto *o = fw::GameObject::Create("Persistent");
                auto *source = o->AddComponent<fw::AudioSource>();
                source->clip = fw::AudioClip::Tone("tune", 220, 5.0f, 8000);
                source->loop = true;
                o->AddComponent<T>();
            });
    }
    static int Alive() {
        int n = 0;
        for (const auto &o : fw::Engine::Get().objects())
            n += o->name == "Persistent";
        return n;
    }
};
TYPED_TEST_SUITE_P(PersistentAudioTest);

TYPED_TEST_P(PersistentAudioTest, TheFirstCopySurvivesAndLaterCopiesRemoveThemselves) {
    // The base class depends on TypeParam, so its members are found only through this->.
    this->RegisterScenes();
    this->engine.LoadSceneNow(1);
    // Set between the load and the first step, so the 1 read afterwards must come from that frame.
    fw::Time::timeScale = 0.0f; // as a level left from its pause panel
    this->engine.Step();
    EXPECT_EQ(fw::Time::timeScale, 1.0f) << "first frame";
    TypeParam *first = TypeParam::instance.get();
    ASSERT_NE(first, nullptr);
    auto *source = first->gameObject().template GetComponent<fw::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    // Playing for a second first makes a restart visible, since it would drop the position back
    // near zero.
    this->engine.Simulate(1.0f);
    const float before = source->time();

    // Into a level and back: each scene brings a second copy.
    for (int index : {2, 1}) {
        // Only queues the load; the step after it makes the switch and lets the new copy remove
        // itself.
        this->engine.LoadScene(index);
        this->engine.Step();
        EXPECT_EQ(TypeParam::instance.get(), first) << "never changes once set";
        EXPECT_EQ(this->Alive(), 1) << "the new copy is gone by the end of the frame";
    }
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), before) << "the music went on without a restart";
    EXPECT_EQ(this->Errors(), 0);
}

TYPED_TEST_P(PersistentAudioTest, ACopyCreatedAfterTheFirstIsDestroyedEvenInTheSameScene) {
    auto *a = fw::GameObject::Create("Persistent")->AddComponent<TypeParam>();
    auto *b = fw::GameObject::Create("Persistent")->AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::instance.get(), a);
    EXPECT_TRUE(b->gameObject().IsMarkedForDestroy());
    EXPECT_FALSE(a->gameObject().IsMarkedForDestroy());
    this->engine.Step();
    EXPECT_EQ(this->Alive(), 1);
}

TYPED_TEST_P(PersistentAudioTest, ADestroyedFirstCopyLetsTheNextOneTakeOver) {
    auto *a = fw::GameObject::Create("Persistent")->AddComponent<TypeParam>();
    fw::Destroy(&a->gameObject());
    this->engine.Step();
    // The handle tests as empty once its object is destroyed, which is what lets the next copy
    // claim it.
    EXPECT_FALSE(TypeParam::instance);
    auto *b = fw::GameObject::Create("Persistent")->AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::instance.get(), b);
}

// A new test in this suite must be named here too, or googletest reports it as not listed.
REGISTER_TYPED_TEST_SUITE_P(PersistentAudioTest, TheFirstCopySurvivesAndLaterCopiesRemoveThemselves,
                            ACopyCreatedAfterTheFirstIsDestroyedEvenInTheSameScene,
                            ADestroyedFirstCopyLetsTheNextOneTakeOver);
