/*
 * Drives a TweenManager directly, with no world, to pin down tween timing, callbacks, loops,
 * handles and sequences. The fixture makes its manager the current one, so tweens created in a
 * test land there; Run(n) then feeds n frames of 0.1 s as both scaled and real time, while direct
 * manager.Update calls set the two apart. FloatTween reads and writes a float by reference, so
 * that variable must outlive the tween's last update. Expected numbers follow from frames run,
 * duration and ease: five frames of a linear 1 s tween mean halfway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using namespace engine;
using tween_test::Thing;
using tween_test::TweenTest;

TEST_F(TweenTest, FloatTweenRunsCallbacksInOrder) {
    float v = 0.f;
    std::vector<std::string> log;
    int updates = 0;
    Tween t = FloatTween(v, 10.f, 1.f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { log.push_back("start"); })
                  .OnUpdate([&] { ++updates; })
                  .OnStepComplete([&] { log.push_back("step"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Run(5);
    EXPECT_NEAR(v, 5.f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
    // Eleven frames in all, but the tween ends on the tenth and is killed then, so OnUpdate counts
    // 10 and the spare frame does nothing.
    Run(6);
    EXPECT_EQ(v, 10.f);
    // A single run without loops still reports one step, before complete; kill comes last because
    // auto-kill follows completion.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(t.IsActive());
    t.Restart();  // a killed tween ignores its handle
    t.Kill();
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesLeftoverTime) {
    float v = 1.f;
    bool started = false;
    FloatTween(v, 3.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    v = 2.f;  // the start value is read when the delay ends
    Run(4);
    EXPECT_EQ(v, 2.f);
    EXPECT_FALSE(started);
    // 0.4 s have passed, so this frame ends the 0.5 s delay with 0.05 s to spare. The rest is
    // spent on the tween: 2 + (3 - 2) * 0.05 = 2.05.
    manager.Update(0.15f, 0.15f);  // 0.05 past the delay
    EXPECT_TRUE(started);
    EXPECT_NEAR(v, 2.05f, 1e-4f);
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    float v = 0.f;
    int steps = 0;
    Tween t = FloatTween(v, 1.f, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    });
    // InQuad squares the progress, so halfway the value is 0.5 * 0.5 = 0.25.
    Run(5);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    Run(10);  // 1.5 s: on the way back, mirroring the ease in time
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    EXPECT_EQ(steps, 1);
    Run(5);
    // Two yoyo loops end where the tween began, and the exact comparison demands that the start
    // value itself is written, with no leftover from rounding.
    EXPECT_EQ(v, 0.f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, IncrementalAndEndlessLoops) {
    float a = 0.f, b = 0.f;
    FloatTween(a, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Tween endless = FloatTween(b, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1);
    Run(25);
    // Incremental loops build on each other: after 2.5 s two loops have added 1 each and the third
    // is halfway.
    EXPECT_NEAR(a, 2.5f, 1e-3f);
    Run(10);
    EXPECT_EQ(a, 3.f);
    // 3.5 s have passed: the endless tween starts over at 0 in each loop, so it is halfway through
    // its fourth with three completed.
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(endless.CompletedLoops(), 3);
    // One big frame crossing many loops lands in the right place.
    manager.Update(100.25f, 100.25f);
    EXPECT_NEAR(b, 0.75f, 1e-2f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsFrozen) {
    float scaled = 0.f, real = 0.f;
    FloatTween(scaled, 1.f, 1.f).SetEase(Ease::Linear);
    FloatTween(real, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    for (int i = 0; i < 5; ++i)
        manager.Update(0.f, 0.1f);  // time scale 0
    EXPECT_EQ(scaled, 0.f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(TweenTest, PauseGotoRestartAndComplete) {
    float v = 0.f;
    bool completed = false;
    Tween t = FloatTween(v, 10.f, 2.f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        completed = true;
    });
    Run(5);
    t.Pause();
    Run(5);
    EXPECT_NEAR(v, 2.5f, 1e-4f);
    // Goto writes the value within the call, 1.5 s of 2 s being 7.5, and does not resume a paused
    // tween.
    t.Goto(1.5f);
    EXPECT_NEAR(v, 7.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Plays on from the time set by Goto: 1.5 + 0.5 reaches the full 2 s.
    Run(5);
    EXPECT_EQ(v, 10.f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    // Cleared so that the second completion, through Complete after the restart, can be seen on
    // its own.
    completed = false;
    t.Restart();
    EXPECT_EQ(v, 0.f);
    Run(1);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t.Complete();
    EXPECT_EQ(v, 10.f);
    EXPECT_TRUE(completed);
    // With auto-kill off a completed tween stays alive until it is killed by hand.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteBeforeStartAndZeroDuration) {
    float a = 1.f, b = 0.f;
    bool done = false;
    Tween t = FloatTween(a, 5.f, 3.f).SetDelay(2.f).OnComplete([&] { done = true; });
    // Completing ignores the 2 s delay that has not even begun to pass, and still runs OnComplete
    // and the auto-kill.
    t.Complete();
    EXPECT_EQ(a, 5.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    // A zero duration must not divide by zero: the tween reaches its end value in the first
    // update.
    FloatTween(b, 4.f, 0.f);
    Run(1);
    EXPECT_EQ(b, 4.f);
}

TEST_F(TweenTest, FromRelativeAndCurveEase) {
    float v = 10.f;
    // From swaps the ends: the given 0 becomes the start and the current 10 the end, so halfway is
    // 5.
    FloatTween(v, 0.f, 1.f).SetEase(Ease::Linear).From();
    EXPECT_EQ(v, 0.f);  // jumps to the from value at once
    Run(5);
    EXPECT_NEAR(v, 5.f, 1e-4f);
    float r = 2.f;
    // Relative adds the given value to the start: 2 + 3 = 5.
    FloatTween(r, 3.f, 1.f).SetEase(Ease::Linear).SetRelative();
    Run(10);
    EXPECT_EQ(r, 5.f);
    float c = 0.f;
    // The curve already reaches 1 at half time, so after 0.5 s the value is at its end although
    // the tween still runs.
    FloatTween(c, 1.f, 1.f).SetEase(AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 1)}));
    Run(5);
    EXPECT_NEAR(c, 1.f, 1e-4f);
}

TEST_F(TweenTest, VectorColourAndVirtualFloat) {
    Vec3 p(0.f);
    Tween::To([&] { return p; }, [&](Vec3 x) { p = x; }, Vec3(2, 4, 6), 1.f).SetEase(Ease::Linear);
    Color col(0, 0, 0, 1);
    Tween::To([&] { return col; }, [&](Color x) { col = x; }, Color(1, 1, 1, 0), 1.f).SetEase(Ease::Linear);
    Color fade(1, 0, 0, 1);
    // ToAlpha takes only the alpha from the tween; the red channel must come through unchanged.
    Tween::ToAlpha([&] { return fade; }, [&](Color x) { fade = x; }, 0.f, 1.f).SetEase(Ease::Linear);
    float seen = -1.f;
    // There is no getter here: both ends are given and the value exists only as the callback's
    // argument, 15 halfway from 10 to 20.
    Tween::Float(10.f, 20.f, 1.f, [&](float x) { seen = x; }).SetEase(Ease::Linear);
    Run(5);
    EXPECT_TRUE(Vector3::Approximately(p, Vec3(1, 2, 3), 1e-4f));
    EXPECT_NEAR(col.g, 0.5f, 1e-4f);
    EXPECT_NEAR(col.a, 0.5f, 1e-4f);
    EXPECT_NEAR(fade.a, 0.5f, 1e-4f);
    EXPECT_EQ(fade.r, 1.f);
    EXPECT_NEAR(seen, 15.f, 1e-3f);
}

TEST_F(TweenTest, RotationsShortestAndThroughEuler) {
    // From 10 to 350 the short way is 20 degrees back through 0, so halfway is the identity; the
    // long way would be at 180.
    Quat q = Quaternion::Euler(0, 10, 0);
    Tween::To([&] { return q; }, [&](Quat x) { q = x; }, Quaternion::Euler(0, 350, 0), 1.f)
        .SetEase(Ease::Linear);
    Quat fast = Quaternion::Identity();
    Tween::ToEuler([&] { return fast; }, [&](Quat x) { fast = x; }, Vec3(0, 270, 0), 1.f, RotateMode::Fast)
        .SetEase(Ease::Linear);
    Quat spin = Quaternion::Identity();
    int turns = 0;
    Vec3 last(0.f);
    Tween::ToEuler([&] { return spin; }, [&](Quat x) { spin = x; }, Vec3(0, 720, 0), 1.f,
                   RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            Vec3 e = Quaternion::EulerAngles(spin);
            // The yaw read back stays below a full turn, and a frame turns by 72 degrees. A drop
            // of more than 180 between frames can therefore only be a wrap, which counts one
            // finished turn.
            if (e.y < last.y - 180.f) ++turns;
            last = e;
        });
    Run(5);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Identity()), 0.01f);         // through 0, not 180
    EXPECT_NEAR(Quaternion::EulerAngles(fast).y, 315.f, 0.01f);             // -45: the short way to 270
    EXPECT_LT(Quaternion::Angle(spin, Quaternion::Euler(0, 0, 0)), 0.05f);  // halfway through two turns
    Run(5);
    EXPECT_EQ(turns, 2);  // the read-back wraps at 360 and again at 720
    EXPECT_LT(Quaternion::Angle(fast, Quaternion::Euler(0, 270, 0)), 0.01f);
}

TEST_F(TweenTest, PunchAndShakeReturnToStart) {
    Vec3 scale(1.f), pos(3.f, 0.f, 0.f);
    bool movedScale = false, movedPos = false;
    // The flags matter because both values end where they began: a tween that never moved would
    // pass the final checks too.
    Tween::Punch([&] { return scale; }, [&](Vec3 s) { scale = s; }, Vec3(0.5f), 1.f, 10, 1.f).OnUpdate([&] {
        movedScale |= scale != Vec3(1.f);
    });
    Tween::Shake([&] { return pos; }, [&](Vec3 p) { pos = p; }, 1.f, Vec3(1.f)).OnUpdate([&] {
        movedPos |= pos != Vec3(3.f, 0.f, 0.f);
    });
    Run(12);
    EXPECT_TRUE(movedScale);
    EXPECT_TRUE(movedPos);
    EXPECT_TRUE(Vector3::Approximately(scale, Vec3(1.f), 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(pos, Vec3(3.f, 0.f, 0.f), 1e-5f));
    Vec3 j(0.f);
    float peak = 0.f;
    // One jump of height 2 in 1 s peaks at 0.5 s, a moment that the fifth 0.1 s frame hits, so the
    // sampled peak is the true one.
    Tween::Jump([&] { return j; }, [&](Vec3 p) { j = p; }, Vec3(4, 0, 0), 2.f, 1, 1.f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { peak = std::max(peak, j.y); });
    Run(11);
    EXPECT_NEAR(peak, 2.f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(j, Vec3(4, 0, 0), 1e-4f));
}

TEST_F(TweenTest, ByTargetKillCompleteAndIsTweening) {
    Thing a, b;
    std::vector<std::string> log;
    // The name is captured by copy because the parameter is gone once bind returns; the log is
    // captured by reference and lives as long as the test.
    auto bind = [&](Thing& t, const char* name, float end) {
        return FloatTween(t.value, end, 1.f)
            .SetTarget(&t)
            .OnComplete([&log, name] { log.push_back(std::string(name) + ":complete"); })
            .OnKill([&log, name] { log.push_back(std::string(name) + ":kill"); });
    };
    bind(a, "a1", 5.f);
    bind(a, "a2", 7.f);
    bind(b, "b", 9.f);
    Run(1);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Both tweens of a are completed in the order they were made, each running complete and then
    // kill before the next one is touched. The tween of b is not counted.
    EXPECT_EQ(Tweens::Complete(&a), 2);
    EXPECT_EQ(a.value, 7.f);  // both jumped to the end; the later one wrote last
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_EQ(log, (std::vector<std::string>{"a1:complete", "a1:kill", "a2:complete", "a2:kill"}));
    log.clear();
    // A plain kill skips OnComplete and leaves the value partway; passing true, as further down,
    // completes first and then kills.
    EXPECT_EQ(Tweens::Kill(&b), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:kill"}));
    EXPECT_LT(b.value, 9.f);
    EXPECT_FALSE(Tweens::IsTweening(&b));
    log.clear();
    bind(b, "b2", 1.f);
    EXPECT_EQ(Tweens::Kill(&b, true), 1);
    EXPECT_EQ(b.value, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"b2:complete", "b2:kill"}));
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutTouchingIt) {
    auto* thing = new Thing();
    bool touched = false, completed = false;
    Tween t = Tween::To([thing] { return thing->value; },
                        [thing, &touched](float v) {
                            touched = true;
                            thing->value = v;
                        },
                        1.f, 1.f)
                  .SetTarget(thing)
                  .OnComplete([&] { completed = true; });
    Sequence s = Sequence::Create();
    // A child of a sequence needs the same protection: its getter and setter use the raw pointer,
    // so it must stop once the target is destroyed.
    s.Append(Tween::To([thing] { return thing->value; }, [thing](float v) { thing->value = v; }, 2.f, 1.f)
                 .SetTarget(thing));
    Run(1);
    EXPECT_TRUE(touched);
    thing->Destroy();
    delete thing;  // freed: any later access would be caught by the sanitizers
    // Cleared after the object is freed, so any later setter call shows up. The 20 frames are
    // twice the tween's length.
    touched = false;
    Run(20);
    EXPECT_FALSE(touched);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0u);  // the sequence had nothing left but finished its timeline
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0.f, b = 0.f, c = 0.f;
    Tween tb = FloatTween(b, 1.f, 1.f);
    // Completes in the second frame, so one tween is killed and another created while the manager
    // is in the middle of its update.
    FloatTween(a, 1.f, 0.2f).OnComplete([&] {
        tb.Kill();
        FloatTween(c, 1.f, 0.1f);
    });
    // Declared before it is assigned, as the callback captures the handle by reference and uses it
    // to kill the tween from its own update.
    Tween self;
    self = FloatTween(c, 0.f, 5.f).OnUpdate([&] { self.Kill(); });
    Run(3);
    EXPECT_EQ(a, 1.f);
    EXPECT_FALSE(tb.IsActive());
    Run(2);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, PoolIsReusedAndStaleHandlesStayDead) {
    float v = 0.f;
    Tween first = FloatTween(v, 1.f, 0.1f);
    Run(2);
    EXPECT_FALSE(first.IsActive());
    size_t before = TweenManager::PoolSize();
    // A thousand short tweens, but no more than 20 in one round. If finished slots were not
    // reused, the pool would grow far beyond the limit checked below.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i)
            FloatTween(v, 1.f, 0.1f);
        Run(2);
    }
    EXPECT_LE(TweenManager::PoolSize(), before + 20u);
    Tween fresh = FloatTween(v, 5.f, 1.f);
    first.Kill();  // same slot maybe, older generation: must not touch the new tween
    first.Complete();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, DelayedCallHonoursTimeScale) {
    int scaled = 0, real = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(
        0.5f, [&] { ++real; }, true);
    // One second of real time with scaled time frozen: just the call made with the unscaled flag
    // may fire, and once only.
    for (int i = 0; i < 10; ++i)
        manager.Update(0.f, 0.1f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Run(6);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, CompleteEndsAForeverLoopAndRewindRestoresStart) {
    float v = 0.f;
    bool done = false;
    Tween endless =
        FloatTween(v, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { done = true; });
    // Stops in the middle of the third loop. With no last loop to finish, Complete takes the value
    // to the end of a loop.
    Run(23);
    endless.Complete();
    EXPECT_EQ(v, 1.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(endless.IsActive());

    float w = 2.f;
    Tween t = FloatTween(w, 4.f, 1.f).SetEase(Ease::Linear).SetLoops(2).SetAutoKill(false);
    // Duration and Elapsed cover both loops by default and a single loop with false: 1.3 s in all
    // is 0.3 s into the second loop, and 1.3 / 2 = 0.65.
    EXPECT_EQ(t.Duration(), 2.f);
    EXPECT_EQ(t.Duration(false), 1.f);
    Run(13);
    EXPECT_NEAR(t.Elapsed(), 1.3f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(false), 0.3f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.65f, 1e-4f);
    t.Rewind();
    EXPECT_EQ(w, 2.f);
    EXPECT_FALSE(t.IsPlaying());
    Run(5);
    EXPECT_EQ(w, 2.f);  // rewound tweens wait for Play
    t.Play();
    Run(5);
    EXPECT_NEAR(w, 3.f, 1e-4f);
}

TEST_F(TweenTest, SequenceKilledBeforeItsFirstFrameFreesItsChildrenOnce) {
    float a = 0.f;
    Sequence s = Sequence::Create();
    s.Append(FloatTween(a, 1.f, 1.f));
    // Kills the sequence before any update has seen it or its child, so both must be released
    // exactly once.
    s.Kill();
    Run(1);
    // Slots freed above are handed out again: each new tween must advance exactly once per frame.
    float b = 0.f, c = 0.f;
    FloatTween(b, 1.f, 1.f).SetEase(Ease::Linear);
    FloatTween(c, 1.f, 1.f).SetEase(Ease::Linear);
    Run(1);
    EXPECT_NEAR(b, 0.1f, 1e-5f);
    EXPECT_NEAR(c, 0.1f, 1e-5f);
    // Two and no more: neither the killed sequence nor its child is still counted.
    EXPECT_EQ(manager.ActiveCount(), 2u);
}

TEST_F(TweenTest, HandlesOutliveTheirManager) {
    float v = 0.f;
    Tween t;
    {
        // The block ends this manager's life while the handle t lives on outside it.
        TweenManager local;
        TweenManager::SetCurrent(&local);
        t = FloatTween(v, 1.f, 1.f);
        local.Update(0.1f, 0.1f);
        EXPECT_TRUE(t.IsActive());
    }
    // The local manager is gone, so the fixture's is made current again before the stale handle is
    // used.
    TweenManager::SetCurrent(&manager);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Complete();
    EXPECT_LT(v, 1.f);
}

TEST_F(TweenTest, BadTimesFromDataStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float a = 0.f, b = 0.f, c = 0.f;
    FloatTween(a, 1.f, nan);  // no duration: done at once
    FloatTween(b, 1.f, 1.f).SetDelay(nan).SetEase(Ease::Linear);
    Tween g = FloatTween(c, 1.f, 1.f).SetAutoKill(false);
    Sequence s = Sequence::Create();
    float d = 0.f;
    // The duration of 1 s checked below shows how these count: the NaN interval adds nothing, the
    // child goes in at 0, and the callback at -5 does not lengthen the timeline.
    s.AppendInterval(nan).Insert(nan, FloatTween(d, 1.f, 1.f)).InsertCallback(-5.f, [] {});
    // A NaN delta must add no time; otherwise it would poison every elapsed time. The second tween
    // is at 0.5 after five more frames, so neither this frame nor its NaN delay counted.
    manager.Update(nan, nan);
    Run(5);
    // Five frames have moved c off its start; a NaN target time sends it back to 0.
    g.Goto(nan);
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.f);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_NEAR(s.Duration(), 1.f, 1e-5f);
    Vec3 p(0.f);
    // A huge duration and a NaN one share a value here: neither may produce a number that is not
    // finite.
    Tween::Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 1e9f, Vec3(1.f), 10);
    Tween::Punch([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3(1.f), nan);
    Run(2);
    EXPECT_FALSE(std::isnan(p.x));
}

TEST_F(TweenTest, MemberTweensBindToTheirOwner) {
    auto* thing = new Thing();
    // Tweening a member makes its owner the target without SetTarget, so IsTweening finds it and
    // destroying the owner stops both tweens.
    Tween t = Tween::To(thing, &Thing::value, 4.f, 1.f).SetEase(Ease::Linear);
    Tween::To(thing, &Thing::position, Vec3(2.f), 1.f).SetEase(Ease::Linear);
    Run(5);
    EXPECT_NEAR(thing->value, 2.f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(thing->position, Vec3(1.f), 1e-4f));
    EXPECT_TRUE(Tweens::IsTweening(thing));
    EXPECT_EQ(Tweens::PauseAll(), 2);
    Run(2);
    EXPECT_NEAR(thing->value, 2.f, 1e-4f);
    EXPECT_EQ(Tweens::PlayAll(), 2);
    thing->Destroy();
    delete thing;
    Run(10);
    EXPECT_FALSE(t.IsActive());
    Thing* none = nullptr;
    EXPECT_FALSE(Tween::To(none, &Thing::value, 1.f, 1.f).IsActive());
}

TEST_F(TweenTest, SpeedBasedTweensTakeDistanceOverSpeed) {
    Vec3 p(0.f);
    bool done = false;
    // When speed based, the last argument is units per second: a distance of 4 at speed 2 takes 2
    // s.
    Tween move = Tween::To([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3(0, 0, 4), 2.f)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { done = true; });
    Quat q = Quaternion::Identity();
    // For rotations the distance is the angle in degrees: 90 at 45 per second is also 2 s.
    Tween turn = Tween::To([&] { return q; }, [&](Quat v) { q = v; }, Quaternion::Euler(0, 90, 0), 45.f)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear);
    Run(10);
    EXPECT_NEAR(move.Duration(), 2.f, 1e-4f);
    EXPECT_NEAR(turn.Duration(), 2.f, 1e-3f);
    EXPECT_NEAR(p.z, 2.f, 1e-3f);
    EXPECT_FALSE(done);
    Run(11);
    EXPECT_TRUE(done);
    float f = 3.f;
    FloatTween(f, 3.f, 1.f).SetSpeedBased();  // nowhere to go: done at once
    Run(1);
    EXPECT_EQ(f, 3.f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}
