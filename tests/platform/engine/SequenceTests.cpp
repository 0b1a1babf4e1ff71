/*
 * Runs coroutine sequences and delayed calls by name through whole engine frames, and checks when
 * they resume and what ends them. Stepper writes the frame number of each step into one vector,
 * with -1 for a run that reached its end and 999 for code that must stay unreached, so timing and
 * endings are read off that vector. The tests create an Engine, then a Stepper, and move time with
 * Step or Simulate. Time::timeScale and the Log are reached statically, so tests that pause time
 * set it back to 1 and tests that count log lines clear them first.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

struct Stepper : Behaviour {
    std::vector<std::int64_t> frames; // frame of each step
    float wait = 0.1f;
    int steps = 3;

    Sequence Run() {
        // Both fields are read anew on every pass. A wait also follows the last step, so steps = 3
        // gives three frame numbers and then, one wait later, -1.
        for (int i = 0; i < steps; ++i) {
            frames.push_back(Time::frameCount);
            co_await WaitForSeconds(wait);
        }
        frames.push_back(-1); // reached the end
    }
    Sequence HideSelfThenContinue() {
        gameObject().SetActive(false); // ends this very sequence
        // A coroutine body runs on until its next co_await, so this frame is still recorded
        // although the sequence has been ended; its state has to live until that suspension.
        frames.push_back(Time::frameCount);
        co_await WaitForSeconds(0.0f);
        frames.push_back(999);
    }
    Sequence Throws() {
        // Waiting first moves the throw out of StartSequence and into a later frame's resume.
        co_await WaitForSeconds(0.0f);
        std::vector<int> v;
        (void)v.at(1);
        frames.push_back(999);
    }

    int fired = 0;
    void Tick() { ++fired; }
    // Maps the names Invoke accepts to members. The table is built once, on the first call, and
    // stays alive for the returned reference.
    const MethodTable &Methods() const override {
        static const MethodTable t = MethodTable::Of<Stepper>({{"Tick", &Stepper::Tick}});
        return t;
    }
};

Stepper *MakeStepper() {
    return GameObject::Create("s")->AddComponent<Stepper>();
}

} // namespace

TEST(Sequence, FirstStepRunsAtOnceAndTinyWaitEndsNextFrame) {
    Engine engine;
    auto *s = MakeStepper();
    // One frame passes first, so the sequence starts in frame 1; its resumes then fall in frames
    // 2, 3 and 4, the last adding -1.
    engine.Step();
    s->wait = 1e-11f;
    s->StartSequence(s->Run());
    ASSERT_EQ(s->frames.size(), 1u);
    EXPECT_EQ(s->frames[0], 1);
    engine.Step();
    engine.Step();
    engine.Step();
    EXPECT_EQ(s->frames, (std::vector<std::int64_t>{1, 2, 3, -1}));
    EXPECT_EQ(s->RunningSequenceCount(), 0);
}

TEST(Sequence, WaitsCountGameTime) {
    Engine engine;
    auto *s = MakeStepper();
    s->wait = 0.1f;
    s->steps = 2;
    s->StartSequence(s->Run()); // frame 0, game time 0
    engine.Simulate(0.08f);
    EXPECT_EQ(s->frames.size(), 1u);
    engine.Simulate(0.02f);
    EXPECT_EQ(s->frames.size(), 2u);
    Time::timeScale = 0.0f;
    engine.Simulate(5.0f);
    EXPECT_EQ(s->frames.size(), 2u) << "time scale 0 holds the wait";
    Time::timeScale = 1.0f;
    // Covers the second 0.1 s wait; the loop then ends and -1 is added.
    engine.Simulate(0.12f);
    EXPECT_EQ(s->frames.back(), -1);
}

TEST(Sequence, DeactivationEndsItDisablingDoesNot) {
    Engine engine;
    auto *s = MakeStepper();
    // Too many steps to finish within the test, so a count of 0 can come only from the
    // deactivation.
    s->steps = 100;
    s->wait = 0.0f;
    s->StartSequence(s->Run());
    s->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(s->frames.size(), 2u) << "a disabled component's sequence goes on";
    s->gameObject().SetActive(false);
    EXPECT_EQ(s->RunningSequenceCount(), 0);
    s->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(s->frames.size(), 2u) << "deactivation ended it for good";
}

TEST(Sequence, DeactivatingItsOwnObjectMidStepIsSafe) {
    Engine engine;
    auto *s = MakeStepper();
    s->StartSequence(s->HideSelfThenContinue());
    engine.Step();
    EXPECT_EQ(s->frames.size(), 1u);
    EXPECT_EQ(s->RunningSequenceCount(), 0);
}

TEST(Sequence, StopAllAndInactiveStart) {
    Engine engine;
    auto *s = MakeStepper();
    s->steps = 10;
    s->StartSequence(s->Run());
    s->StartSequence(s->Run());
    EXPECT_EQ(s->RunningSequenceCount(), 2);
    s->StopAllSequences();
    EXPECT_EQ(s->RunningSequenceCount(), 0);
    s->gameObject().SetActive(false);
    s->StartSequence(s->Run());
    EXPECT_EQ(s->frames.size(), 2u) << "an inactive object starts no sequence";
}

TEST(Sequence, ExceptionEndsOnlyThatSequence) {
    Engine engine;
    Log::Clear();
    auto *s = MakeStepper();
    s->StartSequence(s->Throws());
    s->steps = 2;
    s->wait = 0.0f;
    s->StartSequence(s->Run());
    engine.Step();
    engine.Step();
    EXPECT_EQ(s->frames.back(), -1);
    ASSERT_EQ(Log::Count(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("Stepper sequence"), std::string::npos);
}

TEST(Sequence, DestroyingTheOwnerEndsIt) {
    Engine engine;
    auto *s = MakeStepper();
    s->steps = 100;
    s->wait = 0.0f;
    s->StartSequence(s->Run());
    engine.Destroy(&s->gameObject());
    engine.Step(); // resumes once more within the frame, then the owner goes
    engine.Step();
    EXPECT_TRUE(engine.objects().empty());
}

TEST(Invoke, ByNameInGameTimeAndCancel) {
    Engine engine;
    Log::Clear();
    auto *s = MakeStepper();
    s->Invoke("Tick", 2.0f);
    EXPECT_TRUE(s->IsInvoking("Tick"));
    engine.Simulate(1.9f);
    EXPECT_EQ(s->fired, 0);
    Time::timeScale = 0.0f;
    engine.Simulate(10.0f);
    EXPECT_EQ(s->fired, 0) << "time scale 0 holds delayed calls";
    Time::timeScale = 1.0f;
    // 1.9 s + 0.2 s passes the 2 s delay; the 10 s spent at time scale 0 add nothing.
    engine.Simulate(0.2f);
    EXPECT_EQ(s->fired, 1);
    EXPECT_FALSE(s->IsInvoking("Tick"));

    s->Invoke("Tick", 0.0f);
    engine.Step();
    EXPECT_EQ(s->fired, 2) << "a zero delay fires on the next frame";
    s->Invoke("Tick", 1.0f);
    s->CancelInvoke("Tick");
    engine.Simulate(2.0f);
    EXPECT_EQ(s->fired, 2);

    s->Invoke("Nope", 0.0f);
    engine.Step();
    ASSERT_EQ(Log::Count(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("no method named 'Nope'"), std::string::npos);
}

TEST(Invoke, AnUnknownNameIsRefusedWhenCalled) {
    Engine engine;
    Log::Clear();
    auto *s = MakeStepper();
    s->Invoke("Nope", 5.0f);
    ASSERT_EQ(Log::Count(), 1u) << "refused at the call, before any frame";
    EXPECT_NE(Log::Lines()[0].text.find("Stepper has no method named 'Nope'"), std::string::npos);
    EXPECT_FALSE(s->IsInvoking("Nope"));
    s->Invoke("Tick", 0.0f);
    // Runs past the refused call's 5 s, so a late attempt would show up as a second log line.
    engine.Simulate(6.0f);
    EXPECT_EQ(s->fired, 1) << "the call after it is unaffected";
    EXPECT_EQ(Log::Count(), 1u) << "nothing more when the time passes";
}
