// The knight played headless on the real content pack: molded by scripted drags, dragged into the oven and
// baked, painted, squished on the show and finished with Next. The other baking variants, holding and the
// heat gun, are played on the same level.

#include <gtest/gtest.h>

#include "engine/time/Time.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/flow/RatingEvaluator.h"
#include "game/input/Draggable.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/clay/ClayFixture.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

// Plays the knight level from molding to the rated end, with one test for each of the three ways
// to bake. The tests share a route: StartLevel gives the running steps, MoldAndGoToTheOven
// finishes the molding and returns the baking step, and the test then feeds pointer input and
// reads the progression. The second and third tests select their variant through the static switch
// after StartLevel and before the oven step is reached; the first leaves the switch alone and gets
// the scene's own variant.
class KnightScenario : public ClayScenario {
protected:
    KnightScenario() : ClayScenario("knight") {
        // The eighth level: the show lets the player squish the piece.
        engine::PlayerPrefs::SetInt("lev", 7);
    }
    // The switch is static and outlives the fixture, so a variant set by one test would carry over
    // into the next scenario run in the same process.
    ~KnightScenario() override { ABTest3_0_0::bake_clay = 0; }

    // Molds the knight and goes on to the oven.
    BakeClayStep* MoldAndGoToTheOven(Game::Steps* steps) {
        // The current step is read without waiting, so this must be called while molding is still
        // the step in progress.
        auto* molding = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
        EXPECT_NE(molding, nullptr);
        // A gtest ASSERT needs a void function, so the null case returns by hand, and callers must
        // assert on the result. Null also comes back when the oven step does not arrive within
        // WaitForStep's 480 frames.
        if (!molding) return nullptr;
        MoldUntilDone(molding);
        EXPECT_FLOAT_EQ(molding->GetProgression(), 1.f);
        PressNext(molding);
        return WaitForStep<BakeClayStep>(steps);
    }
    Vec2 OnScreen(engine::Camera* cam, Vec3 world) {
        const Vec3 p = cam->WorldToScreenPoint(world);
        return Vec2(p.x, p.y);
    }
    // Holds still at the centre for 70 points, then sweeps 11 rows of 25 points. Even rows run
    // left to right and odd rows back, so each row starts at the side where the last one ended.
    // The reach is a quarter of the screen height both ways: on a 540 by 960 screen that is 240,
    // so x runs from 30 to 510 and the rows lie 48 apart.
    void Spray() {
        const Vec2 s = Screen(), c = s * 0.5f;
        const float half = s.y * 0.25f;
        std::vector<Vec2> path(70, c);
        for (int r = 0; r <= 10; ++r)
            for (int k = 0; k <= 24; ++k) {
                const float t = static_cast<float>(k) / 24.f;
                path.push_back(Vec2(c.x + ((r % 2 == 0) ? (t * 2.f - 1.f) : (1.f - t * 2.f)) * half,
                                    c.y + (static_cast<float>(r) / 10.f * 2.f - 1.f) * half));
            }
        Drag(path);
        Frames(2);
    }
};

TEST_F(KnightScenario, MoldBakeInTheOvenPaintAndSquishTheKnight) {
    Game::Steps* steps = StartLevel();
    ASSERT_NE(steps, nullptr);
    GameManager* gm = GameManager::inst;
    ASSERT_EQ(gm->GetLevelData()->GetName(), "knight");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_molding_paint_bake");
    int bakeSteps = 0;
    // Entries can be empty, hence the check before the component lookup.
    for (auto& s : steps->steps)
        bakeSteps += s.Get() && s->GetGameObject()->GetComponent<BakeClayStep>() ? 1 : 0;
    EXPECT_EQ(bakeSteps, 1) << "the scene's oven, and no second one from the switch";

    BakeClayStep* bake = MoldAndGoToTheOven(steps);
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->Variant(), 1) << "no switch: the scene's own variant";
    EXPECT_TRUE(bake->tips[0]->IsActiveSelf());
    EXPECT_FALSE(bake->tips[1]->IsActiveSelf());
    EXPECT_EQ(bake->GetScore(), 0);
    engine::Transform* piece = bake->GetModelRoot();
    ASSERT_NE(piece, nullptr);
    // The piece can only be dragged once it has its Draggable, which may come some frames after
    // the step starts.
    ASSERT_TRUE(RunUntil([&] { return piece->GetComponent<Draggable>() != nullptr; }, 60 * 5));
    Frames(2);

    // A drag that stops short of the oven does not bake.
    engine::Camera* cam = engine::Camera::Main();
    // The oven point is local to the step, so it is taken to world space before it is compared
    // with the piece or projected to the screen.
    const Vec3 oven = bake->GetTransform()->TransformPoint(bake->ovenPoint);
    const Vec2 from = OnScreen(cam, piece->GetPosition());
    const Vec2 to = OnScreen(cam, oven);
    DragLine(from, from + (to - from) * 0.3f, 30);
    Frames(10);
    EXPECT_GT(glm::length(piece->GetPosition() - oven), BakeClayStep::kOvenReach);
    EXPECT_FLOAT_EQ(bake->GetProgression(), 0.f);
    // Then all the way in.
    DragLine(OnScreen(cam, piece->GetPosition()), to, 40);
    // Stopping part way, with no pointer held, shows that this variant bakes by itself and leaves
    // the oven in view for the picture.
    ASSERT_TRUE(RunUntil([&] { return bake->GetProgression() > 0.3f; }, 60 * 4));
    if (auto img = Shot("oven")) {
        // The red oven stands in the lower left of the picture.
        int red = 0;
        // Picture rows count from the top, so the lower half starts at height / 2. Sampling every
        // fourth pixel both ways gives 68 by 120, or 8160 samples, for a 540 by 960 picture; more
        // than 200 must be red.
        for (int y = img->height / 2; y < img->height; y += 4)
            for (int x = 0; x < img->width / 2; x += 4) {
                const Vec3 p = Pixel(*img, x, y);
                red += p.x > p.y + 60.f && p.x > p.z + 60.f ? 1 : 0;
            }
        printf("oven pixels %d\n", red);
        EXPECT_GT(red, 200);
    }
    auto* painting = WaitForStep<PaintingStep>(steps, 60 * 8);
    ASSERT_NE(painting, nullptr) << "the baked piece goes on to the paint by itself";
    EXPECT_FLOAT_EQ(bake->GetProgression(), 1.f);
    EXPECT_EQ(piece->GetParent(), steps->root->GetTransform()) << "back on the turntable";

    // Pick a colour from the strip and paint until the step moves on.
    world_->RunFor(3.5f);
    ItemsFiller* strip = painting->filler.Get();
    ASSERT_NE(strip, nullptr);
    // The tap below takes the widget at index 1, so a shorter strip has to end the test here.
    ASSERT_GE(strip->GetWidgets().size(), 2u);
    Tap(CentreOf(strip->GetWidgets()[1]->GetGameObject()));
    Frames(10);
    // One pass may not fill the painting; the loop stops at full progression or after ten passes,
    // and the assertion below tells the two apart.
    for (int i = 0; i < 10 && painting->GetProgression() < 1.f; ++i)
        Spray();
    printf("painted %.3f\n", painting->GetProgression());
    ASSERT_FLOAT_EQ(painting->GetProgression(), 1.f);
    auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
    ASSERT_NE(show, nullptr);

    // The show: squish the knight, then Next.
    ASSERT_TRUE(show->isDeformEnabled());
    EXPECT_FALSE(show->GoesAutomaticallyToNextStep());
    ASSERT_EQ(show->GetDeformableMeshes().size(), 1u);
    DeformableMesh* squish = show->GetDeformableMeshes().front().Get();
    ASSERT_NE(squish, nullptr);
    const Vec3 before = squish->GetVertices(false)[0];
    (void)before;
    float moved = 0.f;
    // The callback holds a reference to the local sum, so it is removed right after the drag,
    // before that local can go out of scope.
    auto token = squish->OnDeformed.Add([&](float total) { moved += total; });
    const Vec2 c = Screen() * 0.5f;
    DragLine(c, c + Vec2(120.f, 40.f), 20);
    squish->OnDeformed.Remove(token);
    EXPECT_GT(moved, 0.f) << "the drag squished the piece";
    ASSERT_TRUE(RunUntil([&] { return show->clearAndNext->IsActiveSelf(); }, 60 * 4));
    if (auto img = Shot("knight_show")) {
        const Vec3 mid = Pixel(*img, img->width / 2, img->height / 2);
        printf("show pixel %.0f %.0f %.0f\n", mid.x, mid.y, mid.z);
        // Adds the red and blue distances from the backdrop colour. A pixel with red 200 and blue
        // 150 gives 37 + 59 = 96 and passes.
        EXPECT_GT(std::fabs(mid.x - 237.f) + std::fabs(mid.z - 209.f), 40.f)
            << "the knight, not the backdrop";
    }
    PressNext(show);
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_EQ(stars, 2);
}

// Variant 2: the piece goes in without a drag, and progression grows only while the pointer is
// down. Two holds with a pause between them show that a release keeps what was baked.
TEST_F(KnightScenario, HoldingBakesOnlyWhileHeld) {
    Game::Steps* steps = StartLevel();
    ASSERT_NE(steps, nullptr);
    // After the start-up pass, which sets the switches.
    ABTest3_0_0::bake_clay = 2;
    BakeClayStep* bake = MoldAndGoToTheOven(steps);
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->Variant(), 2);
    EXPECT_TRUE(bake->tips[1]->IsActiveSelf());
    // Its hint gives the player three seconds before it comes up.
    engine::GameObject* hint = bake->tips[1]->GetTransform()->Find("Group")->GetGameObject();
    const float shownFrom = engine::Time::GetTime();
    // Waits on game time rather than a frame count, to look at the hint half a second before its
    // three seconds are up.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::GetTime() - shownFrom >= 2.5f; }, 60 * 10));
    EXPECT_FALSE(hint->IsActiveSelf()) << "still waiting";
    // In by itself, then the door closes.
    ASSERT_TRUE(RunUntil([&] { return bake->IsWaitingForHold(); }, 60 * 8));
    world_->RunFor(0.5f);
    EXPECT_FLOAT_EQ(bake->GetProgression(), 0.f) << "nothing bakes before a press";
    ASSERT_TRUE(RunUntil([&] { return hint->IsActiveSelf(); }, 60 * 6));
    EXPECT_GE(engine::Time::GetTime() - shownFrom, 3.f);
    const Vec2 c = Screen() * 0.5f;
    // The press stays down across the whole RunFor, since the release is fed separately
    // afterwards.
    Feed().PointerDown(c);
    world_->RunFor(1.f);
    Feed().PointerUp(c);
    // Lets the release be processed before the progression is read, so that the value can be
    // compared exactly after the pause.
    Frame();
    const float half = bake->GetProgression();
    EXPECT_NEAR(half, 0.5f, 0.05f) << "a second of holding is half the bake";
    world_->RunFor(1.f);
    EXPECT_FLOAT_EQ(bake->GetProgression(), half) << "a release pauses it";
    Feed().PointerDown(c);
    // At half a bake per second this adds 0.6 to the 0.5 already there; the surplus must not show,
    // as the progression has to end at exactly 1.
    world_->RunFor(1.2f);
    Feed().PointerUp(c);
    EXPECT_FLOAT_EQ(bake->GetProgression(), 1.f);
    ASSERT_NE(WaitForStep<PaintingStep>(steps, 60 * 6), nullptr);
}

// Variant 3: a moving drag on the heat gun does the baking. Progression is checked before the
// drag, after a partial one and after a pause, and then a longer drag finishes the bake.
TEST_F(KnightScenario, TheHeatGunBakesOnlyWhileDragged) {
    Game::Steps* steps = StartLevel();
    ASSERT_NE(steps, nullptr);
    ABTest3_0_0::bake_clay = 3;
    BakeClayStep* bake = MoldAndGoToTheOven(steps);
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->Variant(), 3);
    EXPECT_TRUE(bake->heatgun->IsActiveSelf());
    EXPECT_FALSE(bake->ovenAnimator->GetGameObject()->IsActiveSelf()) << "no oven with the heat gun";
    WaitUnpaused();
    world_->RunFor(1.5f);
    EXPECT_FLOAT_EQ(bake->GetProgression(), 0.f) << "never without a drag";
    engine::Camera* cam = engine::Camera::Main();
    const Vec3 g = cam->WorldToScreenPoint(bake->heatgun->GetTransform()->GetPosition());
    std::vector<Vec2> path;
    // The first offset is zero, so the press lands on the gun itself; the sweep then swings up to
    // 60 to either side.
    for (int k = 0; k <= 60; ++k)
        path.push_back(Vec2(g.x, g.y) + Vec2(std::sin(static_cast<float>(k) * 0.1f) * 60.f, 0.f));
    Drag(path);
    const float part = bake->GetProgression();
    EXPECT_NEAR(part, 0.5f, 0.1f) << "a second of sweeping at half a bake per second";
    world_->RunFor(1.f);
    EXPECT_FLOAT_EQ(bake->GetProgression(), part);
    // The path is extended, not cleared, so the second drag repeats the 61 sweep points and adds
    // 91 more. Each new point builds on the last and shifts by at most 3, which keeps the pointer
    // moving. At one point a frame and 60 frames a second, the 152 points last about 2.5 seconds,
    // more than the remaining half needs.
    for (int k = 0; k <= 90; ++k)
        path.push_back(path.back() + Vec2(std::sin(static_cast<float>(k) * 0.1f) * 3.f, 0.f));
    Drag(path);
    ASSERT_NE(WaitForStep<PaintingStep>(steps, 60 * 3), nullptr) << "baked: on to the paint by itself";
}

}  // namespace
