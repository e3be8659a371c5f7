// The step base class and the step sequencer.

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/flow/Steps.h"
#include "game/stage/Pause.h"
#include "steps/decorating/StickerStep.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "tests/game/flow/FlowFixture.h"

using flow_test::RunUntil;
using Game::GameManager;
using Game::Steps;

namespace {

// Supplies the progression and score a sticker step needs here; -1 keeps it out of the rating's
// averages.
class TestSticker : public StickerStep {
public:
    float GetProgression() override { return 1.f; }
    int GetScore() override { return -1; }
};

class StepsTest : public flow_test::FlowTest {
protected:
    // A sequencer over `n` test steps, each with a camera; idle until Play.
    Steps* Make(int n, bool withSticker = false) {
        auto* piece = engine::GameObject::Create("Piece");
        rotate = piece->AddComponent<RotateOnDrag>();
        auto* go = engine::GameObject::Create("Steps");
        // The object stays inactive while the step list is filled, because activation is when the
        // sequencer prepares that list: it switches the steps off and drops those that don't
        // belong. Activated earlier, it would prepare an empty list.
        go->SetActive(false);
        Steps* s = go->AddComponent<Steps>();
        s->root = piece;
        s->rotateOnDrag = rotate;
        for (int i = 0; i < n; ++i) {
            auto* so = engine::GameObject::Create("Step" + std::to_string(i));
            auto* st = so->AddComponent<FlowTestStep>();
            engine::GameObject::Create("Cam", so->GetTransform())->AddComponent<engine::Camera>();
            // Only the FlowTestSteps go in here, so these indexes differ from those of s->steps
            // once a sticker step sits behind step 0. Make appends without clearing, so a test
            // that builds a second sequencer clears items first.
            items.push_back(st);
            s->steps.emplace_back(st);
            if (withSticker && i == 0) {
                auto* sticker = engine::GameObject::Create("Step_Stickers")->AddComponent<TestSticker>();
                s->steps.emplace_back(sticker);
                stickerObject = sticker->GetGameObject();
            }
        }
        go->SetActive(true);
        return s;
    }
    std::vector<FlowTestStep*> items;
    RotateOnDrag* rotate = nullptr;
    // A Ref reads null once its object is destroyed, so a test can ask whether the sticker step is
    // gone; a raw pointer would dangle.
    engine::Ref<engine::GameObject> stickerObject;
};

TEST_F(StepsTest, OneStepLevelEndsAfterItsMove) {
    Steps* s = Make(1);
    EXPECT_FALSE(items[0]->GetGameObject()->IsActiveSelf());
    int finished = 0;
    // OnFinished is static and shared by every sequencer, hence the comparison with s.
    auto t = Steps::OnFinished.Add([&](Steps* who) { finished += who == s; });
    s->Play();
    EXPECT_TRUE(items[0]->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(items[0]->inits, 1);
    EXPECT_TRUE(s->isLastStep());
    s->GoToNextStep();
    // 0.1 s is inside the last step's wait; the further 0.2 s brings the total to 0.3 s, past its
    // end.
    world().RunFor(0.1f);
    EXPECT_EQ(finished, 0);  // the last step waits 0.2 s
    world().RunFor(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(items[0]->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(items[0]->allFinished, 1);
    // The sequencer disables itself once the level is over.
    EXPECT_FALSE(s->IsEnabled());
    EXPECT_TRUE(items[0]->isComplete());
    // The handler refers to locals of this test, so it must leave the static event before they go
    // out of scope.
    Steps::OnFinished.Remove(t);
}

// A step that refuses activation is passed over without being initialised, so the index goes from
// 0 straight to 2. The last step refuses too but is initialised all the same, since no step
// follows it.
TEST_F(StepsTest, RefusingMiddleStepIsSkippedButTheLastIsTaken) {
    Steps* s = Make(3);
    items[1]->acceptsActivation = false;
    items[2]->acceptsActivation = false;
    s->Play();
    s->GoToNextStep();
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 2; }));
    EXPECT_EQ(items[1]->inits, 0);
    EXPECT_EQ(items[2]->inits, 1);
    EXPECT_EQ(items[1]->GetScore(), -1);
}

// A step that is automatic and reaches progress 1 moves on without a request. That raises
// OnAutoMoveToNextStep with the step being entered, while OnNextStep stays silent.
TEST_F(StepsTest, NextStepEventsByKindOfMove) {
    Steps* s = Make(2);
    std::vector<bool> requested;
    int automatic = 0;
    auto t1 = Steps::OnNextStep.Add([&](bool complete, Game::Step*) { requested.push_back(complete); });
    auto t2 = Steps::OnAutoMoveToNextStep.Add([&](Game::Step* next) { automatic += next == items[1]; });
    s->Play();
    items[0]->automatic = true;
    items[0]->progress = 1.f;
    world().RunFrames(2);
    // The index can change before the move is over, so both are awaited: a request made during a
    // move would be refused, and the last part of the test needs one that is accepted.
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 1 && !s->IsGoingToNextStep(); }));
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(automatic, 1);
    // A requested move from the last step raises nothing but still ends the level.
    s->GoToNextStep();
    EXPECT_TRUE(requested.empty());
    Steps::OnNextStep.Remove(t1);
    Steps::OnAutoMoveToNextStep.Remove(t2);
}

TEST_F(StepsTest, SecondRequestWhileMovingIsRefused) {
    Steps* s = Make(2);
    s->Play();
    // Holding the first move open guarantees that the second request arrives while one is still
    // under way.
    items[0]->canGoNow = false;
    s->GoToNextStep();
    // The capture begins after the first request, so the message can only come from the second.
    // "Steps" in it is the name of the sequencer's object.
    engine::Log::Capture log;
    s->GoToNextStep();
    EXPECT_TRUE(log.Contains("Already going to next step for: Steps ignoring"));
    world().RunFrames(10);
    EXPECT_EQ(s->GetCurrentStepIndex(), 0);  // held until the step allows it
    items[0]->canGoNow = true;
    // The refused request does not cancel the first, which completes as soon as the step allows
    // it.
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 1; }));
}

// A move requested during a pause is kept, not dropped: ten frames leave the index at 0, and the
// same request completes once the pause ends. The pause is global state, so it also has to be
// lifted before the next test.
TEST_F(StepsTest, PauseHoldsTheMove) {
    Steps* s = Make(2);
    s->Play();
    Pause::DoPause(true);
    s->GoToNextStep();
    world().RunFrames(10);
    EXPECT_EQ(s->GetCurrentStepIndex(), 0);
    Pause::DoPause(false);
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 1; }));
}

// Mode 0 blends, mode 1 cuts because the incoming step asks to snap in, and mode 2 cuts because
// the blend lasts 0 s. The index advances in all three; only blendsDone on the incoming step tells
// them apart.
TEST_F(StepsTest, CameraBlendsUnlessACutIsAsked) {
    for (int mode = 0; mode < 3; ++mode) {
        // Without this, items[1] would still be the step from the first round.
        items.clear();
        Steps* s = Make(2);
        if (mode == 1) items[1]->camSnapIn = true;
        if (mode == 2) s->camerasBlendDuration = 0.f;
        s->Play();
        s->GoToNextStep();
        // Long enough for both the move and a camera blend to finish.
        world().RunFor(1.5f);
        EXPECT_EQ(s->GetCurrentStepIndex(), 1);
        EXPECT_EQ(items[1]->blendsDone, mode == 0 ? 1 : 0) << mode;
    }
}

TEST_F(StepsTest, StickerStepStaysOnlyOnStickerLevels) {
    Steps* s = Make(2, true);
    // The sticker step is taken out during activation, before Play, leaving two of the three steps
    // that were added.
    ASSERT_EQ(s->steps.size(), 2u);  // no controller, no sticker level: removed
    world().RunFrames(1);
    // The step's object is destroyed as well, not merely dropped from the list.
    EXPECT_EQ(stickerObject.Get(), nullptr);
}

TEST_F(StepsTest, StepEndEventWaitsForNothingWithoutSwitches) {
    ABTest2_8_0::step_complete_emoji = 0;
    Steps* s = Make(2);
    std::vector<int> ended;
    auto t = Steps::OnStepDeactivated.Add([&](Steps*, int i) { ended.push_back(i); });
    s->Play();
    s->GoToNextStep();
    // A single frame is enough: with the emoji switch off nothing delays the event after the
    // request.
    world().Step(1.f / 60.f);
    EXPECT_EQ(ended, std::vector<int>{0});
    Steps::OnStepDeactivated.Remove(t);
}

TEST_F(StepsTest, MissingEmojiTemplateStillEndsTheStep) {
    Steps* s = Make(2);
    items[0]->GetGameObject()->SetName("Step0");
    std::vector<int> ended;
    auto t = Steps::OnStepDeactivated.Add([&](Steps*, int i) { ended.push_back(i); });
    s->Play();
    // FlowTestStep shows no end emoji, so the event comes at once.
    s->GoToNextStep();
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 1; }));
    // The event carries the index of the step being left, and it is raised exactly once.
    EXPECT_EQ(ended, std::vector<int>{0});
    Steps::OnStepDeactivated.Remove(t);
}

// One RotateOnDrag serves the whole level, and the sequencer enables or disables it to match the
// current step. Step 0 keeps the default and leaves it on; step 1 opts out.
TEST_F(StepsTest, RotationFollowsTheStep) {
    Steps* s = Make(2);
    items[1]->useRotateOnDrag = false;
    s->Play();
    EXPECT_TRUE(rotate->IsEnabled());
    s->GoToNextStep();
    ASSERT_TRUE(RunUntil(world(), [&] { return s->GetCurrentStepIndex() == 1; }));
    EXPECT_FALSE(rotate->IsEnabled());
}

// ---- the base class

TEST_F(StepsTest, ReadableNameAndLocation) {
    auto* step =
        engine::GameObject::Create("  Step_Face_Filler KEEPMEDISABLED ")->AddComponent<FlowTestStep>();
    // The KEEPMEDISABLED marker, spaces and underscores are dropped and the rest is lower-cased,
    // so "Step_Face_Filler" becomes "stepfacefiller".
    EXPECT_EQ(step->GetReadableName(), "stepfacefiller");
    EXPECT_EQ(step->GetLocation(), "stepend");
    Game::GameManager::isRevengeLevel = true;
    EXPECT_EQ(step->GetLocation(), "revengeStepEnd");
    // The flag is static, so it is put back for the following tests.
    Game::GameManager::isRevengeLevel = false;
}

TEST_F(StepsTest, RotationRootIsTheDragOwnerOrTheRoot) {
    auto* holder = engine::GameObject::Create("Holder");
    auto* rod = holder->AddComponent<RotateOnDrag>();
    auto* piece = engine::GameObject::Create("Piece", holder->GetTransform());
    auto* step = engine::GameObject::Create("Step")->AddComponent<FlowTestStep>();
    step->InitWith(nullptr, nullptr, piece);
    // The piece has no RotateOnDrag of its own, so the one on its parent is found and the parent's
    // object is returned. The loose piece below has none above it either and becomes its own
    // rotation root.
    EXPECT_EQ(step->GetRotationRoot(), rod->GetGameObject());
    auto* loose = engine::GameObject::Create("Loose");
    step->InitWith(nullptr, nullptr, loose);
    EXPECT_EQ(step->GetRotationRoot(), loose);
    EXPECT_TRUE(step->WasEnabled());
    EXPECT_FALSE(step->isComplete());
    step->Complete();
    // Completing twice is allowed and leaves the step complete.
    step->Complete();
    EXPECT_TRUE(step->isComplete());
}

TEST_F(StepsTest, ResetRaisesItsCallback) {
    auto* step = engine::GameObject::Create("Step")->AddComponent<FlowTestStep>();
    int resets = 0;
    step->OnReset.Add([&] { ++resets; });
    // Reset raises the callback itself, and CallResetCallback raises it again, which gives two.
    step->Reset();
    step->CallResetCallback();
    EXPECT_EQ(resets, 2);
}

}  // namespace

namespace {

// SetModel only records that it was called, so the sequencer can prepare the baking step without a
// clay model.
class TestBakeClayStep : public BakeClayStep {
public:
    bool prepared = false;
    void SetModel() override { prepared = true; }
    float GetProgression() override { return 0.f; }
    int GetScore() override { return -1; }
};

}  // namespace

// Registers the type with BakeClayStep as its base. The cast in the last test succeeds only if the
// step the sequencer adds is of this type.
ENGINE_TYPE(TestBakeClayStep, "TestBakeClayStep", BakeClayStep) {}

namespace {

TEST_F(StepsTest, StickerStepStaysOnAStickerLevel) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    // Set before Make, because the sequencer decides on the sticker step when its object is
    // activated.
    gm->GetLevelData()->isSticker = true;
    Steps* s = Make(2, true);
    EXPECT_EQ(s->steps.size(), 3u);
    ABTest2_4_0DataManager::stickers_step = 0;  // the switch off removes it even there
    items.clear();
    EXPECT_EQ(Make(2, true)->steps.size(), 2u);
}

// The baking step is not in the list built here. The sequencer creates it on activation when the
// switch is on and the day is at least 1, and places it right behind the molding step.
TEST_F(StepsTest, BakingStepFollowsTheMoldingStepFromDayOne) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    ABTest3_0_0::bake_clay = 1;
    auto withMolding = [&] {
        items.clear();
        auto* molding = engine::GameObject::Create("Molding");
        molding->SetActive(false);
        molding->AddComponent<Game::MoldingStep>();
        auto* go = engine::GameObject::Create("Steps");
        go->SetActive(false);
        Steps* s = go->AddComponent<Steps>();
        s->steps.emplace_back(molding->GetComponent<Game::MoldingStep>());
        // A step after the molding step shows that baking is inserted between the two and not
        // appended at the end.
        s->steps.emplace_back(engine::GameObject::Create("Show")->AddComponent<FlowTestStep>());
        go->SetActive(true);
        return s;
    };
    gm->SetCountersForTests(1, 0, 0);
    EXPECT_EQ(withMolding()->steps.size(), 2u);  // day 0: no baking
    // Only the second counter, the day, differs from the case above. A new sequencer is built,
    // since the list is prepared once per activation.
    gm->SetCountersForTests(1, 1, 0);
    Steps* s = withMolding();
    ASSERT_EQ(s->steps.size(), 3u);
    auto* bake = dynamic_cast<TestBakeClayStep*>(s->steps[1].Get());
    ASSERT_NE(bake, nullptr);
    // The sequencer has already called SetModel by the time activation returns.
    EXPECT_TRUE(bake->prepared);
    EXPECT_EQ(bake->GetGameObject()->GetName(), "BakeClayStep");
    // It lives in the step scene's own scene, so it goes with the level.
    EXPECT_EQ(bake->GetGameObject()->GetScene(), s->GetGameObject()->GetScene());
    ABTest3_0_0::bake_clay = 0;
}

}  // namespace
