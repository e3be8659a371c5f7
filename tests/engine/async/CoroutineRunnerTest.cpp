// The runner's bookkeeping: which pass resumes a wait, what a stop frees, and what a pass does when
// sequences stop or start while it walks the list.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/World.h"

using engine::Coroutine;
using engine::CoroutineHandle;
using engine::CoroutineRunner;
using engine::GameObject;

namespace {

// Counts live instances: a frame's locals and parameters are gone once the frame is freed.
struct Tracker {
    // Points at a counter in the test body, which has to outlive every frame that holds a Tracker.
    int* alive;
    explicit Tracker(int* a) : alive(a) { ++*alive; }
    // A default copy would skip the increment but still run the decrement, and the count would
    // drift.
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;
    ~Tracker() { --*alive; }
};

// Starts one sequence from its first Update, i.e. before that frame's sequence phase.
struct StartsInUpdate : engine::Component {
    // Stays empty unless a test sets it, so the fixture's own component does nothing in Update by
    // default. A lambda that is itself a coroutine keeps its captures in this object, not in the
    // frame, so it must not be replaced while its sequence runs.
    std::function<Coroutine()> make;
    bool started = false;
    void Update() override {
        if (started || !make) return;
        // Update runs every frame, and this flag keeps it from starting a second sequence.
        started = true;
        StartCoroutine(make());
    }
};

class CoroutineRunnerTest : public ::testing::Test {
protected:
    // Declared first so that it exists before the game object is created, as Create is not handed
    // a world.
    engine::World world;
    GameObject* go = GameObject::Create("Runner");
    // This is the same component that GetComponent<StartsInUpdate>() finds in the tests below.
    engine::Component* owner = go->AddComponent<StartsInUpdate>();
    CoroutineRunner& runner() { return world.GetCoroutines(); }
};

TEST_F(CoroutineRunnerTest, EndOfFrameWaitYieldedInUpdateEndsThatFrameThenOncePerFrame) {
    std::vector<int64_t> frames;
    auto* s = go->GetComponent<StartsInUpdate>();
    s->make = [&]() -> Coroutine {
        for (;;) {
            co_await engine::WaitForEndOfFrame();
            frames.push_back(engine::Time::FrameCount());
        }
    };
    // Update yields the wait and the end of this same frame resumes it, so one frame already gives
    // one entry.
    world.RunFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const int64_t first = frames[0];
    world.RunFrames(3);
    // Yielded again inside the end-of-frame pass: the next end is the next frame's, never the same one.
    EXPECT_EQ(frames, (std::vector<int64_t>{first, first + 1, first + 2, first + 3}));
}

struct WaitFromUpdateCase {
    const char* name;
    // The counter comes in as a parameter because parameters are copied into the coroutine frame,
    // while a lambda's captures are not.
    std::function<Coroutine(int*)> body;
    int framesToEnd;  // frames stepped after the one that yielded
};

class WaitFromUpdate : public CoroutineRunnerTest,
                       public ::testing::WithParamInterface<WaitFromUpdateCase> {};

// A wait yielded in Update, before the frame's sequence phase, must not end in that same phase.
TEST_P(WaitFromUpdate, EndsNoEarlierThanTheNextFrame) {
    int ended = 0;
    auto* s = go->GetComponent<StartsInUpdate>();
    s->make = [&] { return GetParam().body(&ended); };
    // This frame only starts the wait, and its 0.1 s does not count towards it. A wait of 0.5 s
    // therefore needs five further frames.
    world.RunFrames(1, 0.1f);
    EXPECT_EQ(ended, 0) << "ended in the frame that yielded it";
    // For a count of 1 this steps no frames, and the check below just repeats the one above.
    world.RunFrames(GetParam().framesToEnd - 1, 0.1f);
    EXPECT_EQ(ended, 0) << "ended a frame early";
    world.RunFrames(1, 0.1f);
    EXPECT_EQ(ended, 1);
}

// A wait of zero seconds takes one frame, the same as NextFrame, and does not carry on at once.
// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, WaitFromUpdate,
                         ::testing::Values(WaitFromUpdateCase{"NextFrame",
                                                              [](int* e) -> Coroutine {
                                                                  co_await engine::NextFrame();
                                                                  ++*e;
                                                              },
                                                              1},
                                           WaitFromUpdateCase{"ZeroSeconds",
                                                              [](int* e) -> Coroutine {
                                                                  co_await engine::WaitForSeconds(0.f);
                                                                  ++*e;
                                                              },
                                                              1},
                                           WaitFromUpdateCase{"ZeroRealtime",
                                                              [](int* e) -> Coroutine {
                                                                  co_await engine::WaitForSecondsRealtime(
                                                                      0.f);
                                                                  ++*e;
                                                              },
                                                              1},
                                           WaitFromUpdateCase{"HalfSecond",
                                                              [](int* e) -> Coroutine {
                                                                  co_await engine::WaitForSeconds(0.5f);
                                                                  ++*e;
                                                              },
                                                              5},
                                           WaitFromUpdateCase{"HalfSecondRealtime",
                                                              [](int* e) -> Coroutine {
                                                                  // The step given to RunFrames moves the real-time
                                                                  // clock too, so this ends after the same five frames
                                                                  // as the scaled wait.
                                                                  co_await engine::WaitForSecondsRealtime(
                                                                      0.5f);
                                                                  ++*e;
                                                              },
                                                              5},
                                           WaitFromUpdateCase{"TwoFrames",
                                                              [](int* e) -> Coroutine {
                                                                  co_await engine::WaitFrames(2);
                                                                  ++*e;
                                                              },
                                                              2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both clocks: 60 frames of 1/60 s add up to a hair under 1 s in float, and the wait must still end.
TEST_F(CoroutineRunnerTest, SecondWaitsEndAfterExactlyTheirFrameSumOnBothClocks) {
    int scaled = 0, real = 0;
    auto s = [](int* e) -> Coroutine {
        co_await engine::WaitForSeconds(1.f);
        ++*e;
    };
    auto r = [](int* e) -> Coroutine {
        co_await engine::WaitForSecondsRealtime(1.f);
        ++*e;
    };
    // Both start before any frame runs, so the first frame counts in full and the wait ends on
    // frame 60. A wait yielded in Update would not count its own frame.
    owner->StartCoroutine(s(&scaled));
    owner->StartCoroutine(r(&real));
    // 59 frames make about 0.983 s. This keeps the allowance for float rounding smaller than one
    // frame.
    world.RunFrames(59);
    EXPECT_EQ(scaled + real, 0);
    world.RunFrames(1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(CoroutineRunnerTest, RunningSequenceIsNotReenteredByANestedPass) {
    int entries = 0;
    bool finished = false;
    auto body = [&]() -> Coroutine {
        ++entries;
        // The sequence is still inside its first step here. Resuming a coroutine that is not
        // suspended is undefined behaviour, so the nested pass has to skip it.
        runner().ResumeUpdate();  // e.g. a tool stepping the runner from inside a sequence
        co_await engine::NextFrame();
        ++entries;
        // The frame's own pass is resuming the sequence at this point and its wait is already
        // over, so the nested pass must not take it as due again.
        runner().ResumeUpdate();
        finished = true;
    };
    owner->StartCoroutine(body());
    // StartCoroutine runs the body up to its first wait before it returns, so the first entry is
    // counted without a frame.
    EXPECT_EQ(entries, 1);
    world.RunFrames(1);
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(finished);
}

// A stop while the runner walks its list: the stopped sequence is not stepped in that pass or any later.
TEST_F(CoroutineRunnerTest, SequenceStoppedByAnEarlierOneInTheSamePassIsNotStepped) {
    std::vector<std::string> log;
    // The stopper captures this by reference and reads it only after its first wait, by which time
    // the handle has been assigned.
    CoroutineHandle later;
    auto stopper = [&]() -> Coroutine {
        co_await engine::NextFrame();
        log.push_back("stopper");
        owner->StopCoroutine(later);
    };
    auto victim = [&]() -> Coroutine {
        for (;;) {
            co_await engine::NextFrame();
            log.push_back("victim");
        }
    };
    // The order of the two starts matters: the stopper has to come before the victim in the pass,
    // or the victim would log once before it is stopped.
    owner->StartCoroutine(stopper());
    later = owner->StartCoroutine(victim());
    world.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
    EXPECT_FALSE(later.IsRunning());
}

TEST_F(CoroutineRunnerTest, SequencesStartedDuringAPassTakeOnlyTheirFirstStepInIt) {
    std::vector<int> steps(40, 0);
    // The index is a parameter, so each frame keeps its own copy, while steps is reached through
    // the closure, which lives until the test ends.
    auto child = [&](int i) -> Coroutine {
        ++steps[i];
        co_await engine::NextFrame();
        ++steps[i];
    };
    auto spawner = [&]() -> Coroutine {
        co_await engine::NextFrame();
        // Enough starts to grow the runner's list while the pass walks it.
        for (int i = 0; i < 40; ++i)
            owner->StartCoroutine(child(i));
    };
    owner->StartCoroutine(spawner());
    world.RunFrames(1);
    // Each child took its first step inside StartCoroutine. A 2 here would mean that the pass went
    // on to the newly added entries and resumed them too early.
    EXPECT_EQ(steps, std::vector<int>(40, 1));
    world.RunFrames(1);
    EXPECT_EQ(steps, std::vector<int>(40, 2));
    // The spawner and all 40 children have ended, and ended sequences must not be counted as
    // running.
    EXPECT_EQ(runner().RunningCount(), 0u);
}

TEST_F(CoroutineRunnerTest, StopAllStopsOnlyThatOwnersSequences) {
    // Both components sit on the same game object, so this shows that sequences belong to a
    // component and not to its object.
    auto* other = go->AddComponent<StartsInUpdate>();
    int mine = 0, theirs = 0;
    auto counter = [](int* n) -> Coroutine {
        for (;;) {
            // The count goes up before the wait, so starting already gives 1. The stopped sequence
            // stays at 1, and the other reaches 3 after two frames.
            ++*n;
            co_await engine::NextFrame();
        }
    };
    owner->StartCoroutine(counter(&mine));
    other->StartCoroutine(counter(&theirs));
    owner->StopAllCoroutines();
    world.RunFrames(2);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 3);
    EXPECT_FALSE(runner().HasRunning(owner));
    EXPECT_TRUE(runner().HasRunning(other));
}

// A stopped sequence's locals (an input lock, a held asset) are released at the stop, not a frame later.
struct StopCase {
    const char* name;
    // Takes the handle even though stopping everything has no use for it, so that both ways fit
    // one signature.
    std::function<void(engine::Component*, const CoroutineHandle&)> stop;
};
class StopFreesFrame : public CoroutineRunnerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopFreesFrame, LocalsAreDestroyedAtTheStop) {
    int alive = 0;
    auto body = [](int* a) -> Coroutine {
        Tracker t(a);
        // The wait is far longer than the test and no frame is stepped, so only the stop can free
        // the frame.
        co_await engine::WaitForSeconds(100.f);
    };
    CoroutineHandle h = owner->StartCoroutine(body(&alive));
    // The Tracker was built during the first step, inside StartCoroutine. This proves that there
    // is something for the stop to release.
    ASSERT_EQ(alive, 1);
    GetParam().stop(owner, h);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopFreesFrame,
    ::testing::Values(
        StopCase{"ByHandle", [](engine::Component* c, const CoroutineHandle& h) { c->StopCoroutine(h); }},
        StopCase{"All", [](engine::Component* c, const CoroutineHandle&) { c->StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoroutineRunnerTest, SequenceThatEndsInItsFirstPassIsFreedAtOnce) {
    auto held = std::make_shared<int>(7);
    // The pointer is passed by value, so the frame owns a share of it and use_count tells whether
    // the frame still exists.
    auto body = [](std::shared_ptr<int> p) -> Coroutine {
        (void)p;
        // Without this statement the lambda would not be a coroutine at all, as it has no wait.
        co_return;
    };
    CoroutineHandle h = owner->StartCoroutine(body(held));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(held.use_count(), 1) << "the finished frame still holds its parameter";
}

TEST_F(CoroutineRunnerTest, SequenceThatEndsInAFramePassIsFreedByTheEndOfThatFrame) {
    auto held = std::make_shared<int>(7);
    auto body = [](std::shared_ptr<int> p) -> Coroutine {
        (void)p;
        co_await engine::NextFrame();
    };
    owner->StartCoroutine(body(held));
    // One share is the test's and the other belongs to the suspended frame. The count falls back
    // to 1 once that frame is freed.
    ASSERT_EQ(held.use_count(), 2);
    world.RunFrames(1);
    EXPECT_EQ(held.use_count(), 1) << "the finished frame still holds its parameter";
}

// A runner on its own (outside a world) frees what it holds when cleared or destroyed.
TEST(CoroutineRunnerAlone, ClearFreesSuspendedFrames) {
    int alive = 0;
    CoroutineRunner r;
    auto body = [](int* a) -> Coroutine {
        Tracker t(a);
        co_await engine::NextFrame();
    };
    // The runner accepts a sequence with a null owner and, as with StartCoroutine, takes its first
    // step at once.
    r.Start(body(&alive), nullptr);
    r.Start(body(&alive), nullptr);
    ASSERT_EQ(alive, 2);
    r.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(r.RunningCount(), 0u);
}

TEST(CoroutineRunnerAlone, DestructionFreesFramesAndClearsTheCurrentRunner) {
    // The current runner is static state shared with other tests, so it is remembered here and put
    // back at the end.
    CoroutineRunner* before = CoroutineRunner::Current();
    int alive = 0;
    {
        CoroutineRunner other;
        {
            CoroutineRunner r;
            // The runner is made current and then destroyed with a suspended sequence, so its
            // destructor has two duties: free the frame and clear the pointer to itself.
            CoroutineRunner::SetCurrent(&r);
            auto body = [](int* a) -> Coroutine {
                Tracker t(a);
                co_await engine::NextFrame();
            };
            r.Start(body(&alive), nullptr);
            ASSERT_EQ(alive, 1);
        }
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(CoroutineRunner::Current(), nullptr) << "a destroyed runner stays current";
        // Repeats the check with a runner that never held a sequence, so clearing the pointer
        // cannot depend on having frames to free.
        CoroutineRunner::SetCurrent(&other);
    }
    EXPECT_EQ(CoroutineRunner::Current(), nullptr);
    CoroutineRunner::SetCurrent(before);
}

TEST(CoroutineRunnerAlone, DestroyingAnotherRunnerLeavesTheCurrentOne) {
    CoroutineRunner* before = CoroutineRunner::Current();
    CoroutineRunner current;
    // A runner that is destroyed may clear the pointer only when it points to itself. The
    // short-lived one below must leave it alone.
    CoroutineRunner::SetCurrent(&current);
    { CoroutineRunner passing; }
    EXPECT_EQ(CoroutineRunner::Current(), &current);
    // Put back while the local runner is still alive, so its destructor no longer finds itself
    // current and leaves the restored value in place.
    CoroutineRunner::SetCurrent(before);
}

}  // namespace
