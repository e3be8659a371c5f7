#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/Time.h"

namespace {

using engine::Time;
using engine::TimeState;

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
    for (const Case& c : std::vector<Case>{{1, 0.02f, 1 / 60.f, 60, 50},
                                           {1, 0.02f, 0.02f, 10, 10},
                                           {2, 0.02f, 0.02f, 10, 20},
                                           {0, 0.02f, 0.02f, 10, 0},
                                           {1, 0, 0.02f, 10, 0}}) {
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
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, InsideFixedStepFrameValuesAreTheFixedOnes) {
    Time::SetTimeScale(0.5f);
    state.BeginFrame(0.1f);
    state.inFixedStep = true;
    state.fixedTime = 0.04;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(Time::GetTime(), 0.04f);
    EXPECT_TRUE(Time::InFixedTimeStep());
    state.inFixedStep = false;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}

TEST_F(TimeTest, UtcTicksAndLocalOffset) {
    state.utcAtStart = 0;
    state.localUtcOffsetMinutes = 90;
    EXPECT_EQ(Time::UtcNowTicks(), 621355968000000000LL);
    EXPECT_DOUBLE_EQ(Time::LocalNowSeconds(), 5400.0);
}

TEST(TimeFallbackTest, WithoutWorldReadsQuietDefaults) {
    TimeState::SetCurrent(nullptr);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
