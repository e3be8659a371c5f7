// Loops that add up, delays that change before they run out, and what the ease and jump calls keep.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/math/Quaternion.h"

using namespace engine;
using tween_test::TweenTest;

namespace {

// One value kind under an incremental tween of one change per 1 s loop, read back as a number.
struct IncrementalCase {
    const char* name;
    // Starts a linear 1 s tween with 3 incremental loops on a value that reads 0 (or 0 degrees).
    std::function<Tween()> start;
    std::function<float()> read;
    float change;  // per loop
};

float g_f = 0.f;
Vec3 g_v{0.f};
Color g_c{0.f, 0.f, 0.f, 0.f};
Quat g_q{1.f, 0.f, 0.f, 0.f};

// Degrees about Y of a rotation that turned from identity about Y (0..360 wraps are fine for < 180).
float YawOf(const Quat& q) {
    return Quaternion::Angle(Quaternion::Identity(), q);
}

std::vector<IncrementalCase> IncrementalCases() {
    return {
        {"Float", [] { return Tween::To([] { return g_f; }, [](float x) { g_f = x; }, 2.f, 1.f); },
         [] { return g_f; }, 2.f},
        {"Vector", [] { return Tween::To([] { return g_v; }, [](Vec3 x) { g_v = x; }, Vec3(0, 2, 0), 1.f); },
         [] { return g_v.y; }, 2.f},
        {"Colour",
         [] { return Tween::To([] { return g_c; }, [](Color x) { g_c = x; }, Color(0.1f, 0, 0, 0), 1.f); },
         [] { return g_c.r; }, 0.1f},
        {"Alpha", [] { return Tween::ToAlpha([] { return g_c; }, [](Color x) { g_c = x; }, 0.2f, 1.f); },
         [] { return g_c.a; }, 0.2f},
        {"Number", [] { return Tween::Float(0.f, 3.f, 1.f, [](float x) { g_f = x; }); }, [] { return g_f; },
         3.f},
        {"Euler",
         [] { return Tween::ToEuler([] { return g_q; }, [](Quat x) { g_q = x; }, Vec3(0, 30, 0), 1.f); },
         [] { return YawOf(g_q); }, 30.f},
        {"Rotation",
         [] {
             return Tween::To([] { return g_q; }, [](Quat x) { g_q = x; }, Quaternion::Euler(0, 30, 0), 1.f);
         },
         [] { return YawOf(g_q); }, 30.f},
    };
}

class IncrementalLoops : public TweenTest, public ::testing::WithParamInterface<IncrementalCase> {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        g_f = 0.f;
        g_v = Vec3(0.f);
        g_c = Color(0.f, 0.f, 0.f, 0.f);
        g_q = Quaternion::Identity();
    }
};

// Each loop goes on from where the last one ended: loop k runs from k to k + 1 changes.
TEST_P(IncrementalLoops, EachLoopAddsTheFullChange) {
    const IncrementalCase& c = GetParam();
    c.start().SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    const float tol = c.change * 1e-3f;
    Run(5);
    EXPECT_NEAR(c.read(), 0.5f * c.change, tol);
    Run(10);
    EXPECT_NEAR(c.read(), 1.5f * c.change, tol);
    Run(10);
    EXPECT_NEAR(c.read(), 2.5f * c.change, tol);
    Run(10);
    EXPECT_NEAR(c.read(), 3.f * c.change, tol);
}

// Completing an endless incremental tween ends the loop it is in, not the first one.
TEST_P(IncrementalLoops, CompletingAnEndlessOneEndsTheCurrentLoop) {
    const IncrementalCase& c = GetParam();
    Tween t = c.start().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Run(15);  // half way through the second loop
    t.Complete();
    EXPECT_NEAR(c.read(), 2.f * c.change, c.change * 1e-3f);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, IncrementalLoops, ::testing::ValuesIn(IncrementalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayCutToZeroBeforeItEndsStartsTheTweenFromItsStart) {
    float v = 0.f;
    bool started = false;
    Tween t = FloatTween(v, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Run(3);
    ASSERT_FALSE(started);
    t.SetDelay(0.f);  // no delay left: the time already waited is not carried into the tween
    Run(1);
    EXPECT_TRUE(started);
    EXPECT_NEAR(v, 1.f, 1e-4f);
    EXPECT_EQ(t.Delay(), 0.f);
}

TEST_F(TweenTest, DelayLengthenedBeforeItEndsCountsTheTimeAlreadyWaited) {
    float v = 0.f;
    Tween t = FloatTween(v, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.2f);
    Run(1);
    t.SetDelay(0.5f);
    Run(3);
    EXPECT_EQ(v, 0.f);
    Run(2);  // 0.6 s in: 0.1 s past the longer delay
    EXPECT_NEAR(v, 1.f, 1e-4f);
}

// The ease calls with parameters keep the ease given and hand it those parameters.
TEST_F(TweenTest, EaseParametersReachTheEase) {
    struct Case {
        Ease ease;
        float a, p;
        bool withPeriod;
    };
    const Case cases[] = {{Ease::OutBack, 4.f, 0.f, false},
                          {Ease::InBack, 0.5f, 0.f, false},
                          {Ease::OutElastic, 2.f, 0.2f, true},
                          {Ease::InOutElastic, 1.5f, 0.6f, true}};
    for (const Case& c : cases) {
        float v = 0.f;
        Tween t = FloatTween(v, 1.f, 1.f);
        if (c.withPeriod)
            t.SetEase(c.ease, c.a, c.p);
        else
            t.SetEase(c.ease, c.a);
        Run(3);
        EXPECT_NEAR(v, EaseEvaluate(c.ease, 0.3f, 1.f, c.a, c.p), 1e-4f) << EaseName(c.ease);
        t.Kill();
    }
    float u = 0.f;
    FloatTween(u, 1.f, 1.f).SetEase(Ease::Unset, 3.f);  // unset: the default ease
    Run(3);
    EXPECT_NEAR(u, EaseEvaluate(kDefaultEase, 0.3f, 1.f), 1e-4f);
}

TEST_F(TweenTest, GotoPastTheEndCompletesAndKillsAnAutoKillTween) {
    float v = 0.f;
    std::vector<std::string> log;
    Tween t = FloatTween(v, 4.f, 1.f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
    });
    Run(2);
    t.Goto(5.f, true);
    EXPECT_EQ(v, 4.f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartPlaysAgainAndSaysSo) {
    float v = 0.f;
    int plays = 0, rewinds = 0;
    Tween t = FloatTween(v, 1.f, 1.f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnPlay([&] { ++plays; })
                  .OnRewind([&] { ++rewinds; });
    Run(4);
    t.Pause();
    t.Restart();
    EXPECT_EQ(v, 0.f);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(rewinds, 1);
    EXPECT_TRUE(t.IsPlaying());
    Run(2);
    EXPECT_NEAR(v, 0.2f, 1e-4f);
}

// A callback on a yoyo sequence fires once going forward and once coming back, each as it is passed.
TEST_F(TweenTest, YoyoSequenceCallbackFiresOnceEachWayAsItIsPassed) {
    float v = 0.f;
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(FloatTween(v, 1.f, 1.f).SetEase(Ease::Linear)).InsertCallback(0.55f, [&] { ++calls; });
    s.SetLoops(2, LoopType::Yoyo);
    Run(5);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1);
    Run(8);  // 1.4 s: back at 0.6 on the way home
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(v, 0.6f, 1e-4f);
    Run(1);
    EXPECT_EQ(calls, 2);
    Run(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(v, 0.f);
}

// Finished sequences give their children's slots back, so a menu that builds one per tap does not grow.
TEST_F(TweenTest, FinishedSequencesReturnTheirChildrensSlots) {
    float a = 0.f, b = 0.f;
    auto once = [&] {
        Sequence s = Sequence::Create();
        s.Append(FloatTween(a, 1.f, 0.1f)).Append(FloatTween(b, 1.f, 0.1f));
        Run(3);
    };
    once();
    const size_t settled = TweenManager::PoolSize();
    for (int i = 0; i < 20; ++i)
        once();
    EXPECT_EQ(TweenManager::PoolSize(), settled);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

}  // namespace
