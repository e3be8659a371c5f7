/*
 * Checks the ease functions as plain maths, without running a tween. EaseEvaluate takes the
 * elapsed time and the duration, plus optional shape parameters, and returns progress that usually
 * runs from 0 to 1 but may overshoot. The tests combine sweeps over the whole enum with
 * hand-computed values for single eases.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The sweep relies on the enum values being contiguous from Linear to InOutFlash.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutFlash); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(EaseEvaluate(e, 0.f, 2.f), 0.f, 1e-3f);
        EXPECT_NEAR(EaseEvaluate(e, 2.f, 2.f), 1.f, 1e-5f);
        EXPECT_NEAR(EaseEvaluate(e, 5.f, 2.f), 1.f, 1e-5f);  // past the end is held
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(EaseEvaluate(Ease::OutQuad, 0.f, 0.f), 1.f);  // zero duration is already done
    EXPECT_EQ(EaseFromName("Nope"), Ease::Unset);
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The duration is 1, so t is the fraction itself. InExpo at 0.5 is 2^-5 = 0.03125. OutBounce
    // at 0.5 lies in the second bounce: 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.765625, and InBounce
    // mirrors it as 1 - 0.765625. InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975,
    // which is why values below 0 are expected.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::Unset, 0.5f, 0.75f},  // the default ease
        // Each bounce segment, the elastic swings and the two halves of the in-out eases.
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InElastic, 0.9f, 0.3461398f},
        {Ease::OutElastic, 0.1f, 1.8461398f},
        {Ease::InOutElastic, 0.4f, -0.0586031f},
        {Ease::InOutElastic, 0.7f, 0.9484067f},
        {Ease::InOutExpo, 0.3f, 0.03125f},
        {Ease::InOutExpo, 0.8f, 0.9921875f},
        {Ease::InOutBack, 0.3f, -0.0788335f},
        {Ease::InOutBack, 0.8f, 1.0925557f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t, 1.f), c.expected, 1e-5f);
    }
}

TEST(Ease, OnlyTheFractionOfTheDurationCounts) {
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        for (float t : {0.15f, 0.3f, 0.55f, 0.85f})
            EXPECT_NEAR(EaseEvaluate(e, t * 3.f, 3.f), EaseEvaluate(e, t, 1.f), 1e-4f);
    }
}

TEST(Ease, AFlashDecayPullsTheSwingsTowardsPlainProgress) {
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
        SCOPED_TRACE(t);
        const float swing = EaseEvaluate(Ease::Flash, t, 1.f, 4.f, 0.f);
        const float damped = EaseEvaluate(Ease::Flash, t, 1.f, 4.f, 0.5f);
        // The damped value must lie between the undamped swing and t, so decay never pushes it out
        // on the far side. The small margin covers rounding and the points where swing and t meet.
        EXPECT_GE(damped, std::min(swing, t) - 1e-6f);
        EXPECT_LE(damped, std::max(swing, t) + 1e-6f);
        EXPECT_LT(std::abs(damped - t), std::abs(swing - t) + 1e-6f);
        // Full decay shrinks the offset from t by 1 - t: at 0.3 the swing keeps 70 % of it, at 0.9
        // only a tenth.
        EXPECT_NEAR(EaseEvaluate(Ease::Flash, t, 1.f, 4.f, 1.f) - t, (swing - t) * (1.f - t), 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    float maxBack = 0.f, maxElastic = 0.f, minInElastic = 0.f;
    // The end points are left out because they are fixed at 0 and 1, and the extremes sought lie
    // between them. For the overshoot comparison further down, OutBack at 0.6 gives 1 + 0.16 * (4
    // - 5 * 0.4) = 1.32 with overshoot 4, against about 1.099 by default.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        maxBack = std::max(maxBack, EaseEvaluate(Ease::OutBack, t, 1.f));
        maxElastic = std::max(maxElastic, EaseEvaluate(Ease::OutElastic, t, 1.f));
        minInElastic = std::min(minInElastic, EaseEvaluate(Ease::InElastic, t, 1.f));
    }
    EXPECT_NEAR(maxBack, 1.1f, 0.01f);  // the 1.70158 overshoot peaks at about 10 %
    EXPECT_GT(maxElastic, 1.1f);
    EXPECT_LT(minInElastic, -0.1f);
    // A larger overshoot swings further.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.6f, 1.f, 4.f), EaseEvaluate(Ease::OutBack, 0.6f, 1.f));
    // Amplitude below 1 is raised to 1; a shorter period wiggles faster.
    EXPECT_NE(EaseEvaluate(Ease::OutElastic, 0.3f, 1.f, 1.f, 0.1f),
              EaseEvaluate(Ease::OutElastic, 0.3f, 1.f, 1.f, 0.5f));
}
