/*
 * Steps a World by hand and checks which strings or counters each coroutine has produced so far.
 * The fixture gives each test its own World and one object with a Seq, whose bodies append to a
 * log between waits, so the log's order is the order of execution. StartCoroutine runs a body up
 * to its first wait at once; Step, RunFor and RunFrames then resume it. Bodies written as
 * capturing lambdas read their captures through the closure, so that closure must stay in scope as
 * long as the body can resume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::Coroutine;
using engine::CoroutineHandle;
using engine::GameObject;

namespace {

struct Seq : engine::Component {
    std::vector<std::string> log;
    int counter = 0;

    Coroutine Steps() {
        log.push_back("first");
        co_await engine::NextFrame();
        log.push_back("second");
        co_await engine::WaitForSeconds(1.f);
        log.push_back("third");
    }
    // The parameter is copied into the coroutine frame, so it stays valid after the caller's
    // expression has ended.
    Coroutine Scaled(float s) {
        co_await engine::WaitForSeconds(s);
        log.push_back("scaled");
    }
    Coroutine Real(float s) {
        co_await engine::WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    // Counts before it waits: starting it gives 1 and each later frame adds one, so two frames
    // give 3.
    Coroutine Counter() {
        for (;;) {
            ++counter;
            co_await nullptr;
        }
    }
    // Stops itself from within, so the text after the stop shows where the running step ends and
    // the text after the next wait must not appear.
    Coroutine StopsAll() {
        log.push_back("before");
        co_await engine::NextFrame();
        StopAllCoroutines();
        log.push_back("same step");  // the current step finishes
        co_await engine::NextFrame();
        log.push_back("never");
    }
    Coroutine Child() {
        log.push_back("child start");
        co_await engine::WaitFrames(2);
        log.push_back("child end");
    }
    Coroutine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    Coroutine WaitsOnHandle(CoroutineHandle h) {
        co_await h;
        log.push_back("handle done");
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    // Comes before go because members initialise in declaration order and Create is given no world
    // to work with.
    engine::World world;
    GameObject* go = GameObject::Create("Seq");
    Seq* seq = go->AddComponent<Seq>();
};

TEST_F(CoroutineTest, FirstPassRunsInsideStartCoroutine) {
    auto h = seq->StartCoroutine(seq->Steps());
    ASSERT_EQ(seq->log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    world.Step(0.1f);
    EXPECT_EQ(seq->log.back(), "second");
    // Nine steps of 0.1 s bring the 1 s wait to 0.9 s, so the log must not move; the tenth step
    // ends it.
    world.RunFor(0.9f, 0.1f);
    EXPECT_EQ(seq->log.back(), "second");
    world.Step(0.1f);
    EXPECT_EQ(seq->log.back(), "third");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.GetCoroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, RealtimeWaitRunsAtTimeScaleZeroWhileScaledWaitFreezes) {
    engine::Time::SetTimeScale(0.f);
    seq->StartCoroutine(seq->Scaled(0.5f));
    seq->StartCoroutine(seq->Real(0.5f));
    world.RunFor(1.f, 0.1f);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"real"}));
    engine::Time::SetTimeScale(1.f);
    // The scaled wait gained nothing while time stood still, so it needs its whole 0.5 s now.
    world.RunFor(0.5f, 0.1f);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(CoroutineTest, WaitForSecondsAfterExactFrameSumsEnds) {
    seq->StartCoroutine(seq->Scaled(1.f));
    // 59/60 s is about 0.983 s, so whatever tolerance absorbs float error must be smaller than one
    // frame.
    world.RunFrames(59);
    EXPECT_TRUE(seq->log.empty());
    world.RunFrames(1);  // 60 frames of 1/60 s: the float sum may fall a hair short of 1
    EXPECT_EQ(seq->log, (std::vector<std::string>{"scaled"}));
}

TEST_F(CoroutineTest, StopAllFromInsideFinishesCurrentStepAndNeverResumes) {
    // Start order matters: StopsAll resumes first in the next frame and ends Counter before its
    // turn, leaving the 1 from Counter's first pass.
    seq->StartCoroutine(seq->StopsAll());
    seq->StartCoroutine(seq->Counter());
    world.RunFrames(3);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"before", "same step"}));
    EXPECT_EQ(seq->counter, 1);  // stopped before its second frame
    EXPECT_EQ(world.GetCoroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, StopCoroutineByHandle) {
    auto h = seq->StartCoroutine(seq->Counter());
    world.RunFrames(2);
    EXPECT_EQ(seq->counter, 3);
    seq->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    world.RunFrames(2);
    EXPECT_EQ(seq->counter, 3);
}

TEST_F(CoroutineTest, DeactivationAndDestroyStopSequencesButDisableDoesNot) {
    seq->StartCoroutine(seq->Counter());
    // Disabling only the component must not stop the sequence: 1 from the start plus two frames
    // gives 3. Deactivating the object then holds it there.
    seq->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(seq->counter, 3);
    go->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(seq->counter, 3);
    go->SetActive(true);
    // A new sequence is started so that the destroy has something running to stop. Afterwards only
    // the world is asked, since seq went with its object.
    seq->StartCoroutine(seq->Counter());
    engine::DestroyImmediate(go);
    world.RunFrames(2);
    EXPECT_EQ(world.GetCoroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, StartingOnInactiveObjectFails) {
    go->SetActive(false);
    engine::Log::Capture cap;
    auto h = seq->StartCoroutine(seq->Steps());
    // The log stays empty although Steps() was called: creating a coroutine runs none of its body,
    // and the refused start does not either.
    EXPECT_FALSE(h);
    EXPECT_TRUE(seq->log.empty());
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "inactive"));
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeCallerGoesOn) {
    seq->StartCoroutine(seq->Parent());
    EXPECT_EQ(seq->log, (std::vector<std::string>{"parent start", "child start"}));
    world.RunFrames(1);
    EXPECT_EQ(seq->log.size(), 2u);
    // The child's second frame ends its wait, and the parent goes on in that same frame rather
    // than one later.
    world.RunFrames(1);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(CoroutineTest, StopAllStopsNestedChildToo) {
    seq->StartCoroutine(seq->Parent());
    seq->StopAllCoroutines();
    // Three frames outlast the child's two-frame wait, so a surviving child would have logged its
    // end by now.
    world.RunFrames(3);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"parent start", "child start"}));
}

TEST_F(CoroutineTest, AwaitingHandleResumesWhenItEnds) {
    auto child = seq->StartCoroutine(seq->Scaled(0.25f));
    seq->StartCoroutine(seq->WaitsOnHandle(child));
    // Runs about one step past the child's 0.25 s, so the test holds whether the waiter resumes in
    // the frame the child ends or in the next.
    world.RunFor(0.3f, 0.05f);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"scaled", "handle done"}));
}

TEST_F(CoroutineTest, ConditionsAndOperations) {
    // Any object with an IsDone method can be awaited. The test sets done after the wait has
    // begun, so the wait must watch this object and not a copy.
    struct Op {
        bool done = false;
        bool IsDone() const { return done; }
    };
    bool flag = false;
    Op op;
    std::vector<std::string> log;
    auto body = [&]() -> Coroutine {
        co_await engine::WaitUntil([&] { return flag; });
        log.push_back("until");
        co_await engine::WaitWhile([&] { return flag; });
        log.push_back("while");
        co_await op;
        log.push_back("op");
        co_await engine::WaitUntil([] { return true; });  // already true: no wait
        log.push_back("immediate");
    };
    seq->StartCoroutine(body());
    world.RunFrames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    world.RunFrames(1);
    // Only one wait passes: WaitWhile finds flag still true and suspends in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    flag = false;
    world.RunFrames(1);
    EXPECT_EQ(log.size(), 2u);
    op.done = true;
    world.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while", "op", "immediate"}));
}

TEST_F(CoroutineTest, EndOfFrameAndFixedUpdateWaits) {
    struct Order : engine::Component {
        std::vector<std::string>* log = nullptr;
        void FixedUpdate() override { log->push_back("FixedUpdate"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
    };
    std::vector<std::string> log;
    auto* o = go->AddComponent<Order>();
    // Must be set before the first Step, because both callbacks write through this pointer without
    // checking it.
    o->log = &log;
    world.Step(0.001f);  // Start
    log.clear();
    auto body = [&]() -> Coroutine {
        co_await engine::WaitForEndOfFrame();
        log.push_back("EndOfFrame");
        co_await engine::WaitForFixedUpdate();
        log.push_back("AfterFixed");
    };
    seq->StartCoroutine(body());
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "LateUpdate", "EndOfFrame"}));
    log.clear();
    world.Step(0.02f);
    // The wait for the fixed update resumes straight after that phase, ahead of LateUpdate in the
    // same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "AfterFixed", "LateUpdate"}));
}

TEST_F(CoroutineTest, WaitForFixedUpdateInLoopSeesEveryStep) {
    int steps = 0;
    auto body = [&]() -> Coroutine {
        for (;;) {
            // Awaiting again from inside a fixed step must catch the second step of the same
            // frame: 3 frames x 2 steps = 6.
            co_await engine::WaitForFixedUpdate();
            ++steps;
        }
    };
    seq->StartCoroutine(body());
    world.RunFrames(3, 0.04f);  // two fixed steps a frame
    EXPECT_EQ(steps, 6);
    engine::Time::SetFixedDeltaTime(0.f);  // no physics steps: the wait never ends
    world.RunFrames(3, 0.04f);
    EXPECT_EQ(steps, 6);
}

TEST_F(CoroutineTest, ConditionYieldedDuringUpdateIsFirstPolledNextFrame) {
    struct Starter : engine::Component {
        int* polls = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // The pointer is a parameter, not a capture, because this closure dies when Update
            // returns while the frame keeps its own copy. The condition turns true on the second
            // poll, so the poll count shows when it was asked.
            auto body = [](int* p) -> Coroutine { co_await engine::WaitUntil([p] { return ++*p > 1; }); };
            StartCoroutine(body(polls));
        }
    };
    int polls = 0;
    auto* s = go->AddComponent<Starter>();
    s->polls = &polls;
    world.Step(0.001f);
    EXPECT_EQ(polls, 1);  // only the check inside the first pass
    world.Step(0.001f);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(world.GetCoroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, BadDurationsWaitOneFrame) {
    // NaN compares false with everything, so a plain elapsed-time test would wait forever; this
    // must end after one frame, like a negative time.
    seq->StartCoroutine(seq->Scaled(std::nanf("")));
    seq->StartCoroutine(seq->Real(-3.f));
    world.RunFrames(1);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"scaled", "real"}));
}

TEST_F(CoroutineTest, WaitFramesCountsFrames) {
    int reached = 0;
    auto body = [&]() -> Coroutine {
        co_await engine::WaitFrames(3);
        reached = 1;
    };
    seq->StartCoroutine(body());
    world.RunFrames(2);
    EXPECT_EQ(reached, 0);
    world.RunFrames(1);
    EXPECT_EQ(reached, 1);
}

TEST_F(CoroutineTest, WorldTeardownFreesSuspendedFrames) {
    // Under ASan a leaked frame fails the run; here the counter shows the locals were destroyed.
    struct Tracker {
        int* alive;
        explicit Tracker(int* a) : alive(a) { ++*alive; }
        ~Tracker() { --*alive; }
    };
    // Lives outside the block so the Tracker can still write to it while the inner world is torn
    // down. The body is suspended for 100 s, so only destroying its frame can bring the count back
    // to 0.
    int alive = 0;
    {
        engine::World inner;
        GameObject* g = GameObject::Create("Inner");
        auto* s = g->AddComponent<Seq>();
        auto body = [](int* a) -> Coroutine {
            Tracker t(a);
            co_await engine::WaitForSeconds(100.f);
        };
        s->StartCoroutine(body(&alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(CoroutineTest, StartCoroutineByRegisteredName) {
    EXPECT_FALSE(seq->StartCoroutine("Nope"));
}

}  // namespace
