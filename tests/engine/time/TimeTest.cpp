/*
 * Drives a TimeState frame by frame and reads the outcome through the static Time functions, which
 * work on whichever state is current. A frame starts with BeginFrame, which takes the raw delta,
 * and TakeFixedSteps then reports how many fixed steps have become due. The tests cover scaling,
 * capping, the limit on steps per frame, time kept between frames, and UTC conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/Time.h"

namespace {

using engine::Time;
using engine::TimeState;

// Each test gets its own state, and it stays current only while the test runs. Clearing the
// pointer in TearDown keeps Time from reading a destroyed object.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { TimeState::SetCurrent(&state); }
    void TearDown() override { TimeState::SetCurrent(nullptr); }
    TimeState state;
};

TEST_F(TimeTest, FixedStepsTakeAccumulatedScaledTime) {
    struct Case {
        float scale, fixed, dt;
        int frames, steps;
    };
    // One second in 60 frames holds 50 steps of 0.02, and scale 2 makes two steps due per 0.02
    // frame. A scale or fixed step of 0 must give no steps.
    for (const Case& c : std::vector<Case>{{1, 0.02f, 1 / 60.f, 60, 50},
                                           {1, 0.02f, 0.02f, 10, 10},
                                           {2, 0.02f, 0.02f, 10, 20},
                                           {0, 0.02f, 0.02f, 10, 0},
                                           {1, 0, 0.02f, 10, 0}}) {
        // Assigning resets the values but keeps the address, so the state remains the current one.
        state = TimeState();
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixed);
        int total = 0;
        for (int i = 0; i < c.frames; ++i) {
            state.BeginFrame(c.dt);
            total += state.TakeFixedSteps();
        }
        EXPECT_EQ(total, c.steps) << c.scale << " " << c.fixed << " " << c.dt;
    }
}

TEST_F(TimeTest, GuardDropsBacklogInsteadOfSpiralling) {
    state.maxFixedStepsPerFrame = 4;
    // The cap is raised so that the whole second arrives as backlog. At 0.02 per step 50 steps are
    // due, far over the limit of 4.
    Time::SetMaximumDeltaTime(10.f);
    state.BeginFrame(1.f);
    EXPECT_EQ(state.TakeFixedSteps(), 4);
    state.BeginFrame(0.f);
    EXPECT_EQ(state.TakeFixedSteps(), 0);  // the remaining backlog was dropped
}

TEST_F(TimeTest, BadDeltasAndScalesAreSanitised) {
    state.BeginFrame(-1.f);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.f);
    state.BeginFrame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.f);
    Time::SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Time::SetFixedDeltaTime(-0.5f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.f);
    // Frames with a rejected delta are still counted.
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, InsideFixedStepFrameValuesAreTheFixedOnes) {
    Time::SetTimeScale(0.5f);
    state.BeginFrame(0.1f);
    state.inFixedStep = true;
    state.fixedTime = 0.04;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    // Inside a step the unscaled delta is the fixed step divided by the scale: 0.02 / 0.5 = 0.04.
    // Outside it the frame's own 0.1 * 0.5 = 0.05 applies again.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(Time::GetTime(), 0.04f);
    EXPECT_TRUE(Time::InFixedTimeStep());
    state.inFixedStep = false;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}

TEST_F(TimeTest, UtcTicksAndLocalOffset) {
    state.utcAtStart = 0;
    state.localUtcOffsetMinutes = 90;
    // Ticks are 100 ns units counted from the start of year 1, so Unix time 0 is this large
    // constant.
    EXPECT_EQ(Time::UtcNowTicks(), 621355968000000000LL);
    EXPECT_DOUBLE_EQ(Time::LocalNowSeconds(), 5400.0);
}

TEST_F(TimeTest, UnscaledClocksIgnoreTheScaleAndTheCap) {
    Time::SetTimeScale(0.f);
    Time::SetMaximumDeltaTime(0.1f);
    for (int i = 0; i < 4; ++i)
        state.BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 1.f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.f);
    EXPECT_FLOAT_EQ(Time::GetTime(), 0.f);
    Time::SetTimeScale(1.f);
    state.BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);  // capped
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    Time::SetMaximumDeltaTime(0.f);  // no cap
    state.BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
}

TEST_F(TimeTest, StepsAtTheGuardKeepTheirRemainder) {
    state.maxFixedStepsPerFrame = 8;
    // The frame brings 0.17 s, exactly the 8 steps allowed plus 0.01. Reaching the limit without
    // exceeding it must not discard that remainder.
    state.BeginFrame(8 * 0.02f + 0.01f);
    EXPECT_EQ(state.TakeFixedSteps(), 8);
    state.BeginFrame(0.01f);
    EXPECT_EQ(state.TakeFixedSteps(), 1);  // 0.01 left over + 0.01
}

TEST_F(TimeTest, TimeWithoutFixedStepsIsNotBankedForLater) {
    Time::SetFixedDeltaTime(0.f);
    for (int i = 0; i < 10; ++i) {
        state.BeginFrame(0.1f);
        EXPECT_EQ(state.TakeFixedSteps(), 0);
    }
    // The ten frames above hold one second, or 50 steps of this size. Only the new frame's 0.02
    // may count.
    Time::SetFixedDeltaTime(0.02f);
    state.BeginFrame(0.02f);
    EXPECT_EQ(state.TakeFixedSteps(), 1);
}

TEST_F(TimeTest, FixedUnscaledDeltaFollowsTheScale) {
    struct Case {
        float scale, expected;
    };
    // The result is 0.02 divided by the scale. Scale 0 cannot be divided by, so it yields the
    // plain step.
    for (Case c : {Case{1.f, 0.02f}, Case{0.5f, 0.04f}, Case{2.f, 0.01f}, Case{0.f, 0.02f}}) {
        Time::SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(Time::FixedUnscaledDeltaTime(), c.expected) << c.scale;
    }
}

TEST_F(TimeTest, TimeSinceLevelLoadCountsFromTheLastLoad) {
    for (int i = 0; i < 10; ++i)
        state.BeginFrame(0.1f);
    Time::ResetLevelLoadTime();
    for (int i = 0; i < 5; ++i)
        state.BeginFrame(0.1f);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.5f, 1e-5f);
    EXPECT_NEAR(Time::GetTime(), 1.5f, 1e-5f);
}

TEST_F(TimeTest, UtcTicksFromAnInjectedClock) {
    state.utcClock = [] { return 1735689600.0; };  // 2025-01-01T00:00:00Z
    EXPECT_EQ(Time::UtcNowTicks(), 638712864000000000LL);
    // At ten million ticks per second, half a second is 5000000 ticks, which shows that fractions
    // survive the conversion.
    state.utcClock = [] { return 0.5; };
    EXPECT_EQ(Time::UtcNowTicks(), 621355968000000000LL + 5000000LL);
}

// No fixture is used here, so the absence of a current state is set up explicitly.
TEST(TimeFallbackTest, WithoutWorldReadsQuietDefaults) {
    TimeState::SetCurrent(nullptr);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
