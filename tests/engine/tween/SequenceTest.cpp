/*
 * Builds sequences of tweens, waits and callbacks, steps them through the manager and compares
 * values and callback order at chosen times. Children are placed on a timeline while the sequence
 * is being built, and advancing the sequence then drives them. Each Run step is 0.1 s, so Run(5)
 * moves half a second on. The tests also cover loops, nesting, jumping, restarting and killing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestUtil.h"

using namespace engine;
using tween_test::Thing;
using tween_test::TweenTest;

namespace {
// The tween reads and writes v by reference, so v has to outlive it. With linear easing the
// expected values are simple fractions of the elapsed time.
Tween Linear(float& v, float end, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertAndIntervals) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.Append(Linear(a, 1.f, 1.f))                       // 0..1
        .Join(Linear(b, 1.f, 0.5f))                     // 0..0.5
        .AppendInterval(0.5f)                           // 1..1.5
        .AppendCallback([&] { log.push_back("mid"); })  // 1.5
        .Append(Linear(c, 1.f, 1.f))                    // 1.5..2.5
        .Insert(0.2f, Linear(d, 1.f, 0.4f))             // 0.2..0.6
        .InsertCallback(0.75f, [&] { log.push_back("0.75"); })
        .PrependInterval(0.5f)  // everything shifts by 0.5
        .OnComplete([&] { log.push_back("done"); });
    // The last append ends at 2.5 and the prepended wait adds 0.5.
    EXPECT_NEAR(s.Duration(), 3.f, 1e-5f);
    Run(5);  // 0.5: the prepended wait just ended
    EXPECT_EQ(a, 0.f);
    Run(3);  // 0.8
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    EXPECT_NEAR(b, 0.6f, 1e-4f);
    // The inserted tween moved from 0.2 to 0.7, so at 0.8 it is 0.1 into its 0.4 s.
    EXPECT_NEAR(d, 0.25f, 1e-4f);
    Run(5);  // 1.3
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(d, 1.f);
    // The callback placed at 0.75 now sits at 1.25, while "mid" has moved to 2.0.
    EXPECT_EQ(log, (std::vector<std::string>{"0.75"}));
    Run(9);  // 2.2
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(c, 0.2f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"0.75", "mid"}));
    Run(9);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"0.75", "mid", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceChainsTweensOnOneValue) {
    float v = 0.f;
    Sequence s = Sequence::Create();
    s.Append(Linear(v, 10.f, 1.f)).Append(Linear(v, 0.f, 1.f));
    Run(5);
    EXPECT_NEAR(v, 5.f, 1e-4f);
    Run(10);
    // At 1.5 s the second tween is half way from 10 to 0. Had it taken its start value when it was
    // built, it would run from 0 to 0.
    EXPECT_NEAR(v, 5.f, 1e-4f);  // the second starts from where the first ended
    Run(5);
    EXPECT_EQ(v, 0.f);
}

TEST_F(TweenTest, SequenceLoopsReplayChildrenAndCallbacks) {
    float v = 0.f;
    int calls = 0, childCompletes = 0, steps = 0;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] { ++calls; })
        .Append(Linear(v, 1.f, 1.f).OnComplete([&] { ++childCompletes; }))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    Run(15);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    // The callback sits at time 0 of the timeline, so by 1.5 s it has run for both the first and
    // the second loop, while the child has completed once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(childCompletes, 1);
    Run(20);
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(childCompletes, 3);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, SequenceYoyoPlaysBackwards) {
    float v = 0.f;
    Sequence s = Sequence::Create();
    s.Append(Linear(v, 1.f, 1.f)).AppendInterval(1.f).SetLoops(2, LoopType::Yoyo);
    Run(15);
    EXPECT_EQ(v, 1.f);
    Run(10);  // 2.5: half a second into the way back (still in the interval)
    EXPECT_EQ(v, 1.f);
    // One pass lasts 2 s, so 3.5 s is 1.5 s into the way back, at timeline position 0.5.
    Run(10);  // 3.5
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Run(10);
    EXPECT_EQ(v, 0.f);
}

TEST_F(TweenTest, SequenceByTargetAndNestedSequences) {
    Thing owner;
    float a = 0.f, b = 0.f;
    bool done = false;
    Sequence inner = Sequence::Create();
    inner.Append(Linear(b, 1.f, 1.f));
    Sequence outer = Sequence::Create();
    outer.Append(Linear(a, 1.f, 1.f)).Append(inner).SetTarget(&owner).OnComplete([&] { done = true; });
    Run(15);
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(&owner));
    // The count covers the outer sequence alone, although completing it also finishes the nested
    // one.
    EXPECT_EQ(Tweens::Complete(&owner), 1);
    EXPECT_EQ(b, 1.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tweens::IsTweening(&owner));
    // A tween already in a sequence cannot join another.
    Tween shared = Linear(a, 0.f, 1.f);
    Sequence s1 = Sequence::Create(), s2 = Sequence::Create();
    s1.Append(shared);
    s2.Append(shared);
    // The refused tween adds nothing, so the second sequence stays empty.
    EXPECT_EQ(s2.Duration(), 0.f);
}

TEST_F(TweenTest, SequenceUnscaledAndKilledMidway) {
    float v = 0.f;
    bool killed = false, completed = false;
    Sequence s = Sequence::Create();
    // SetUpdate(true) makes the sequence follow the second argument of Update, so it advances
    // below while the scaled delta is 0.
    s.Append(Linear(v, 1.f, 1.f)).SetUpdate(true).OnKill([&] { killed = true; }).OnComplete([&] {
        completed = true;
    });
    for (int i = 0; i < 5; ++i)
        manager.Update(0.f, 0.1f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    s.Kill();
    Run(10);
    // A plain kill leaves the value where it was instead of moving it to the end.
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SequenceCallbackAtZeroPrependAndChildStart) {
    float a = 0.f, b = 0.f;
    std::vector<std::string> log;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] { log.push_back("zero"); })
        .Append(Linear(a, 1.f, 1.f).OnStart([&] { log.push_back("a:start"); }))
        .Prepend(Linear(b, 1.f, 0.5f).OnStart([&] { log.push_back("b:start"); }));
    // Prepending shifts the callback and the first tween by 0.5, making 0.5 + 1.
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-5f);
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:start"}));
    EXPECT_EQ(a, 0.f);
    Run(5);
    EXPECT_EQ(b, 1.f);
    EXPECT_NEAR(a, 0.1f, 1e-4f);
    // The callback and a's start both fall at 0.5, and the callback, which was added first, is
    // logged first.
    EXPECT_EQ(log, (std::vector<std::string>{"b:start", "zero", "a:start"}));
}

TEST_F(TweenTest, SequenceGotoRestartAndKillWithComplete) {
    float a = 0.f, b = 0.f;
    int calls = 0;
    bool done = false;
    Sequence s = Sequence::Create();
    s.Append(Linear(a, 1.f, 1.f))
        .AppendCallback([&] { ++calls; })
        .Append(Linear(b, 2.f, 1.f))
        .SetAutoKill(false)
        .OnComplete([&] { done = true; });
    s.Goto(1.5f);
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 1.f, 1e-4f);
    EXPECT_EQ(calls, 0);  // scrubbing skips timeline callbacks
    s.Goto(0.5f);         // going back rewinds the later tween
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.f);
    s.Restart();
    EXPECT_EQ(a, 0.f);
    Run(25);
    EXPECT_EQ(b, 2.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.IsActive());
    s.Restart();
    // The flag is still set from the first run, so it is cleared to show that Kill(true) completes
    // the sequence again.
    done = false;
    Run(3);
    s.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 2);  // completing runs the callbacks it passes
    EXPECT_EQ(b, 2.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ALaterTweenInsertedFirstStillStartsFromTheEarlierOnesEnd) {
    float v = 0.f;
    Sequence s = Sequence::Create();
    // Calls are made in reverse timeline order: v should go 0 to 10 in the first second and back
    // to 0 in the next. The later tween must read its start value at 1 s, giving 9 at 1.1 s.
    s.Insert(1.f, Linear(v, 0.f, 1.f)).Insert(0.f, Linear(v, 10.f, 1.f));
    Run(10);  // exactly at the hand-over
    EXPECT_NEAR(v, 10.f, 1e-3f);
    Run(1);
    EXPECT_NEAR(v, 9.f, 1e-3f);
}
