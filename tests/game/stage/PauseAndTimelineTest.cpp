// The counted pause, and the swipe-driven timeline's progression and end.

#include <gtest/gtest.h>

#include "engine/anim/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/stage/Pause.h"
#include "game/stage/PlayableDirectorSwipeControl.h"

namespace {

// The pause count is static and outlives a test, so it is reset on both sides: no test starts with
// a pause left by an earlier one, and none leaves its own behind.
class PauseTest : public ::testing::Test {
protected:
    PauseTest() { Pause::ResetForTests(); }
    ~PauseTest() override { Pause::ResetForTests(); }
    engine::World world;
};

TEST_F(PauseTest, PausesNestAndTheLastUnpauseRestoresTheTimeBeforeTheFirst) {
    // Starts from 0.5 and not from 1, so that the last unpause is seen to restore a stored value
    // and not a fixed one.
    engine::Time::SetTimeScale(0.5f);
    const float step = engine::Time::FixedDeltaTime();
    std::vector<bool> raised;
    auto token = Pause::OnPaused.Add([&](bool p) { raised.push_back(p); });
    Pause::DoPause(true);
    // The second pause only raises the count. If it stored the current scale again it would store
    // 0, and the last unpause would restore 0 in place of 0.5. It raises no event either: the list
    // below holds one true and one false for four calls.
    Pause::DoPause(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.f);
    Pause::DoPause(false);
    EXPECT_TRUE(Pause::isPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    Pause::DoPause(false);
    EXPECT_FALSE(Pause::isPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), step);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    // The handler writes to the local vector by reference, so it has to be gone before the test
    // returns.
    Pause::OnPaused.Remove(token);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(PauseTest, AnUnpairedUnpauseIsRefusedSoTheNextPauseStillHolds) {
    engine::Log::Capture log;
    // The count has to stay at 0. At -1 the next pause would only bring it back to 0, and time
    // would run on while the caller believes it stopped.
    Pause::DoPause(false);
    EXPECT_TRUE(log.Contains("unpause without a pause"));
    EXPECT_EQ(Pause::GetPauseCount(), 0);
    Pause::DoPause(true);
    EXPECT_TRUE(Pause::isPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    Pause::DoPause(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(PauseTest, APauseComponentHoldsThePauseWhileEnabled) {
    auto* go = engine::GameObject::Create("Popup");
    // Adding the component to an active object takes the pause, and deactivating the object gives
    // it back, with no call to DoPause here.
    go->AddComponent<Pause>();
    EXPECT_TRUE(Pause::isPaused());
    go->SetActive(false);
    EXPECT_FALSE(Pause::isPaused());
}

class SwipeControlTest : public ::testing::Test {
protected:
    PlayableDirectorSwipeControl* Make(float duration, bool disableOnComplete) {
        auto* go = engine::GameObject::Create("Dough");
        // The object stays inactive until the director and the control have their settings, so
        // neither becomes active with defaults.
        go->SetActive(false);
        auto timeline = std::make_shared<engine::TimelineAsset>();
        timeline->duration = duration;
        // The director is given only a raw pointer, so the fixture holds the shared one. Otherwise
        // the asset would be freed when Make returns.
        timeline_ = timeline;
        auto* director = go->AddComponent<engine::PlayableDirector>();
        director->playableAsset = timeline.get();
        director->playOnAwake = false;
        auto* control = go->AddComponent<PlayableDirectorSwipeControl>();
        control->disableOnComplete = disableOnComplete;
        control->startOnFirstFrame = false;
        go->SetActive(true);
        return control;
    }
    // Moves the pointer in equal parts with one world step for each: 300 units over 10 frames are
    // 30 a frame, and the last part lands exactly on from + by. The release gets a step of its
    // own.
    void Drag(engine::Vec2 from, engine::Vec2 by, int frames) {
        auto& feed = world.GetInputFeed();
        feed.PointerDown(from);
        for (int i = 1; i <= frames; ++i) {
            feed.PointerMove(from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            world.Step(1.f / 60.f);
        }
        feed.PointerUp(from + by);
        world.Step(1.f / 60.f);
    }
    engine::World world;
    std::shared_ptr<engine::TimelineAsset> timeline_;
};

TEST_F(SwipeControlTest, ASwipePlaysTheTimelineAndItsEndIsReportedOnce) {
    engine::Screen::SetSize(540, 960);
    // With disableOnComplete false the control stays enabled after the end, which the second
    // report below depends on.
    auto* control = Make(0.5f, false);
    int completes = 0;
    control->OnComplete = [&] { ++completes; };
    EXPECT_FALSE(control->IsPlaying());
    auto& feed = world.GetInputFeed();
    // The drag is written out here because the checks after the loop have to run while the pointer
    // is still down, and Drag would already have released it.
    feed.PointerDown(engine::Vec2(100, 300));
    for (int i = 1; i <= 10; ++i) {
        feed.PointerMove(engine::Vec2(100.f + 30.f * static_cast<float>(i), 300));
        world.Step(1.f / 60.f);
    }
    EXPECT_TRUE(control->IsPlaying());
    EXPECT_GT(control->GetSpeed(), 0.f);
    feed.PointerUp(engine::Vec2(400, 300));
    // Held at its end for many physics steps, the timeline completes once.
    control->playableDirector->SetTime(0.5);
    world.RunFor(0.3f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(control->IsEnabled());
    // Going back before the end and stepping once lets the control see the rewind; only then does
    // reaching 0.5 count as a new end.
    control->playableDirector->SetTime(0.1);
    world.Step(1.f / 60.f);
    control->playableDirector->SetTime(0.5);
    world.RunFor(0.1f);
    EXPECT_EQ(completes, 2) << "a rewound timeline reports its end again";
}

TEST_F(SwipeControlTest, ProgressionCountsTheCompleteRatioAndFinishingNeedsFinishUp) {
    auto* control = Make(2.f, true);
    control->completeRatio = 0.9f;
    engine::PlayableDirector* d = control->playableDirector.Get();
    // Full progression lies at duration times completeRatio, 2 * 0.9 = 1.8 seconds, so 1.8 gives 1
    // and 0.9 gives 0.5.
    d->SetTime(1.8);
    EXPECT_FLOAT_EQ(control->GetProgression(), 1.f);
    d->SetTime(0.9);
    EXPECT_FLOAT_EQ(control->GetProgression(), 0.5f);
    d->SetTime(2.0);
    EXPECT_FALSE(control->isFinished()) << "not before FinishUp, even at the end";
    control->FinishUp();
    control->visualFinishTime = 1.5f;
    EXPECT_TRUE(control->isFinished());
}

TEST_F(SwipeControlTest, HoldingStillSlowsTheTimelineToAPause) {
    engine::Screen::SetSize(540, 960);
    // Ten seconds leave the timeline far from its end, so that the stop below comes from the
    // pointer holding still.
    auto* control = Make(10.f, true);
    auto& feed = world.GetInputFeed();
    Drag(engine::Vec2(100, 300), engine::Vec2(300, 0), 10);
    // A new press that never moves. One step later the timeline still plays on from the drag; it
    // stops once still samples have replaced the moving ones.
    feed.PointerDown(engine::Vec2(100, 300));
    world.Step(1.f / 60.f);
    EXPECT_TRUE(control->IsPlaying());
    world.RunFor(0.5f);
    EXPECT_FALSE(control->IsPlaying()) << "samples of no speed fill the buffer";
    EXPECT_FLOAT_EQ(control->GetSpeed(), 0.f);
    feed.PointerUp(engine::Vec2(100, 300));
}

}  // namespace
