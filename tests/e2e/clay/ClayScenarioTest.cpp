// The clay levels played headless on the real content pack, by scripted taps and drags. The pumpkin: a dough
// is picked and kneaded by swipes, thrown on the wheel and carved with the knife until the wheel stops and
// the pumpkin comes in, painted, varnished, and shown until the level ends rated.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/io/PlayerPrefs.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/RatingEvaluator.h"
#include "game/input/Draggable.h"
#include "game/items/ImageItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/stage/CharacterEmotion.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ClayStep.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/PolishStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/clay/Test_Kinfe.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/clay/ClayFixture.h"

using engine::Vec2;
using Game::GameManager;

namespace {

class PumpkinScenario : public ClayScenario {
protected:
    PumpkinScenario() : ClayScenario("pumpkin") {
        // The third level: doughs not yet bought may be offered, no mini-game, no squish.
        engine::PlayerPrefs::SetInt("lev", 2);
    }
    ~PumpkinScenario() override { CinematicStep::CanDeformMinLevel = 8; }
    static Vec2 CanOnScreen(Draggable* can) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(can->GetTransform()->GetPosition());
        return Vec2(s.x, s.y);
    }
};

TEST_F(PumpkinScenario, PickKneadCarvePaintVarnishAndShowThePumpkin) {
    Game::Steps* steps = StartLevel();
    ASSERT_NE(steps, nullptr);
    GameManager* gm = GameManager::inst;
    ASSERT_EQ(gm->GetLevelData()->GetName(), "pumpkin");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_clay_paint");

    // The dough step opens with the picker: the pumpkin's own dough first.
    auto* dough = dynamic_cast<CinematicStep*>(steps->GetCurrentStep());
    ASSERT_NE(dough, nullptr);
    ASSERT_TRUE(dough->IsPickingDough());
    Game::DoughsUI* picker = dough->doughsUI.Get();
    ItemsFiller* strip = picker->filler.Get();
    Frames(3);
    ASSERT_GE(strip->GetWidgets().size(), 3u);
    EXPECT_EQ(strip->GetWidgets().front()->GetItem()->GetShortName(), "dough_orange");
    for (auto* d : picker->GetOffer())
        EXPECT_EQ(d->materialName.find("glow"), std::string::npos) << "never a glowing dough";
    UnlockManager* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    EXPECT_TRUE(unlocks->isPurchased("dough_orange")) << "the level's own dough is there to take";

    // Tap the second dough: the piece takes its material, and the strip goes for the kneading.
    ItemWidget* second = strip->GetWidgets()[1].Get();
    auto* item = dynamic_cast<ImageItem*>(second->GetItem());
    ASSERT_NE(item, nullptr);
    const std::string chosen = item->id;
    Tap(CentreOf(second->GetGameObject()));
    Frames(30);
    EXPECT_FALSE(dough->IsPickingDough());
    EXPECT_FALSE(picker->GetGameObject()->IsActiveSelf());
    auto* pieceRenderer = dough->GetPiece()->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(pieceRenderer, nullptr);
    EXPECT_EQ(pieceRenderer->GetSharedMaterial()->GetName(), chosen + ".mat");
    EXPECT_EQ(pieceRenderer->GetSharedMaterial()->GetColor("_Color"), item->color);
    EXPECT_TRUE(unlocks->isPurchased(chosen)) << "a free dough is never taken away by choosing it";

    // Swipes knead the dough; without the mini-game the step goes on by itself.
    EXPECT_FLOAT_EQ(dough->GetScore(), -1);
    const float before = dough->GetProgression();
    Knead(dough, steps, 12);
    EXPECT_GT(dough->GetProgression(), before);
    auto* wheel = WaitForStep<ClayStep>(steps);
    ASSERT_NE(wheel, nullptr) << "the kneaded dough goes on the wheel";
    // The wheel's close-up: the studio's board and the customer's bubble would be drawn over the lump.
    engine::GameObject* board = engine::GameObject::Find("TodoBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(DrawsUnder(board));
    for (auto* bubble : engine::FindObjectsOfType<Game::CharacterEmotion>())
        EXPECT_FALSE(DrawsUnder(bubble->GetGameObject())) << "a bubble over the wheel";

    // The knife: in, then up and down the lump until almost every vertex reached the pumpkin.
    Test_Kinfe* knife = wheel->kinfe.Get();
    ASSERT_NE(knife, nullptr);
    EXPECT_NEAR(wheel->GetProgression(), 0.01f, 1e-4f) << "a little progress from the start";
    // The knife waits in view beside the lump, so the player sees what to drag.
    engine::Transform* blade = knife->GetTransform()->Find("Blade");
    ASSERT_NE(blade, nullptr);
    world_->RunFor(1.5f);
    {
        const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(blade->GetPosition());
        EXPECT_TRUE(blade->GetGameObject()->IsActiveInHierarchy());
        EXPECT_TRUE(at.z > 0.f && at.x > 0.f && at.x < Screen().x && at.y > 0.f && at.y < Screen().y)
            << "the knife rests off screen at " << at.x << ", " << at.y;
        if (auto img = Shot("wheel_knife")) {
            // Steel against the wall, not lost in it: bluer than the clay, the wall and the wheel.
            const int bx = std::clamp(static_cast<int>(at.x), 0, img->width - 1);
            const int by = std::clamp(img->height - 1 - static_cast<int>(at.y), 0, img->height - 1);
            const engine::Vec3 steel = Pixel(*img, bx, by);
            EXPECT_GT(steel.z, steel.x + 20.f)
                << "blade pixel " << steel.x << " " << steel.y << " " << steel.z;
        }
    }
    Carve(wheel, 1);
    const float part = knife->GetEndPointValue();
    EXPECT_GT(part, 0.2f);
    EXPECT_GE(knife->KnifeRoot->GetLocalPosition().x, -2.5f);
    EXPECT_LE(knife->KnifeRoot->GetLocalPosition().x, -0.4f);
    if (auto img = Shot("wheel")) {
        // The lump fills the middle of the screen in its clay brown.
        const engine::Vec3 p = Pixel(*img, img->width / 2, img->height / 2);
        printf("wheel pixel %.0f %.0f %.0f\n", p.x, p.y, p.z);
        EXPECT_GT(p.x, p.z + 40.f);
    }
    Carve(wheel, 8);
    printf("carved %.3f\n", knife->GetEndPointValue());
    ASSERT_GE(knife->GetEndPointValue(), ClayStep::kEndRatio);
    ASSERT_TRUE(wheel->IsEnding());
    EXPECT_FALSE(wheel->CanGoToNextStepNow());
    world_->RunFor(2.8f);
    ASSERT_TRUE(wheel->CanGoToNextStepNow());
    EXPECT_FLOAT_EQ(wheel->GetProgression(), 1.f);
    ASSERT_NE(wheel->GetPiece(), nullptr) << "the pumpkin replaces the lump";
    auto* pumpkinRenderer = wheel->GetPiece()->GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(pumpkinRenderer->GetSharedMaterial()->GetColor("_Color"), item->color)
        << "the carved pumpkin keeps the chosen dough";
    EXPECT_EQ(dough->GetPiece(), nullptr) << "the kneaded dough made way for it";
    PressNext(wheel);

    // Painting: pick a colour and spray the pumpkin until the step moves on.
    auto* painting = WaitForStep<PaintingStep>(steps);
    ASSERT_NE(painting, nullptr);
    EXPECT_TRUE(wheel->isComplete());
    ASSERT_TRUE(SprayPaint(painting)) << "two colours to pick";
    printf("painted %.3f\n", painting->GetProgression());
    ASSERT_FLOAT_EQ(painting->GetProgression(), 1.f);

    // The varnish: shake the can until it is loaded, then spray while holding it over the pumpkin.
    auto* shine = WaitForStep<PolishStep>(steps, 60 * 10);
    ASSERT_NE(shine, nullptr);
    WaitUnpaused();
    Draggable* can = shine->draggable.Get();
    ASSERT_TRUE(RunUntil([&] { return can->GetGameObject()->IsActiveInHierarchy(); }, 60 * 2))
        << "the can comes after its delay";
    EXPECT_TRUE(shine->paintLoadingTutorial->IsActiveSelf());
    auto* glossy =
        wheel->GetPiece() ? wheel->GetPiece()->GetComponentInChildren<engine::Renderer>() : nullptr;
    ASSERT_NE(glossy, nullptr);
    const float glossBefore = glossy->GetSharedMaterial()->GetFloat("_Glossiness");
    EXPECT_EQ(shine->GetScore(), 0);
    const Vec2 canAt = CanOnScreen(can);
    EXPECT_TRUE(canAt.x > 0.f && canAt.x < Screen().x && canAt.y > 0.f && canAt.y < Screen().y)
        << "the can rests off screen at " << canAt.x << ", " << canAt.y;
    const int shakes = ShakeTheCan(shine, canAt);
    printf("loaded after %d shake frames\n", shakes);
    ASSERT_TRUE(shine->IsLoaded());
    EXPECT_FALSE(shine->paintLoadingTutorial->IsActiveSelf());
    EXPECT_FLOAT_EQ(shine->GetProgression(), 0.f) << "shaking is not spraying";
    // Loaded, the can may leave its box for the pumpkin; 5 s of spraying glosses it fully.
    SprayTheVarnish(shine, Screen() * 0.5f);
    ASSERT_FLOAT_EQ(shine->GetProgression(), 1.f);
    EXPECT_EQ(shine->GetScore(), 100);
    EXPECT_GT(glossy->GetSharedMaterial()->GetFloat("_Glossiness"), glossBefore + 0.5f);
    EXPECT_NEAR(glossy->GetSharedMaterial()->GetFloat("_Glossiness"), 1.f, 1e-4f);
    world_->RunFor(1.f);
    EXPECT_EQ(steps->GetCurrentStep(), shine) << "the varnish waits for Next";
    PressNext(shine);

    // The show: effects, then the level ends on its own.
    auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->isDeformEnabled()) << "no squish on the third level";
    // An interstitial may come first (the scripted one runs 3 s).
    ASSERT_TRUE(RunUntil([&] { return show->completionEffects.back().effect->IsActiveSelf(); }, 60 * 6));
    for (const auto& e : show->completionEffects)
        EXPECT_TRUE(e.effect->IsActiveSelf()) << "the effects are on: " << e.effect->GetName();
    if (auto img = Shot("show")) {
        const engine::Vec3 mid = Pixel(*img, img->width / 2, img->height / 2);
        printf("show pixel %.0f %.0f %.0f\n", mid.x, mid.y, mid.z);
        EXPECT_GT(std::fabs(mid.x - 237.f) + std::fabs(mid.z - 209.f), 40.f)
            << "the pumpkin, not the backdrop";
    }
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_GE(stars, 1);
}

// Next tapped before the lump has its finished shape: the wheel still stops and the pumpkin comes in, and
// the step scores the shape reached, not the full marks of a finished one.
TEST_F(PumpkinScenario, NextBeforeTheFinishedShapeStillStopsTheWheel) {
    Game::Steps* steps = StartLevel();
    ASSERT_NE(steps, nullptr);
    auto* dough = dynamic_cast<CinematicStep*>(steps->GetCurrentStep());
    ASSERT_NE(dough, nullptr);
    Frames(3);
    ItemsFiller* strip = dough->doughsUI->filler.Get();
    ASSERT_FALSE(strip->GetWidgets().empty());
    Tap(CentreOf(strip->GetWidgets().front()->GetGameObject()));
    Frames(30);
    Knead(dough, steps, 12);
    auto* wheel = WaitForStep<ClayStep>(steps);
    ASSERT_NE(wheel, nullptr);
    WaitUnpaused();
    world_->RunFor(1.5f);
    // The knife pushed in once at one height: a band of the lump, far from the finished shape.
    const Vec2 c = Screen() * 0.5f;
    Line(c, c + Vec2(-200.f, 0.f), 40);
    Frames(2);
    const float part = wheel->kinfe->GetEndPointValue();
    ASSERT_GT(part, 0.1f);
    ASSERT_LT(part, ClayStep::kEndRatio);
    ASSERT_FALSE(wheel->IsEnding());
    PressNext(wheel);
    auto* painting = WaitForStep<PaintingStep>(steps, 60 * 8);
    ASSERT_NE(painting, nullptr) << "the wheel never gave way";
    EXPECT_NE(wheel->GetPiece(), nullptr) << "the pumpkin replaces the lump all the same";
    EXPECT_EQ(wheel->GetScore(), engine::Mathf::RoundToInt(100.f * part / ClayStep::kEndRatio));
    EXPECT_LT(wheel->GetScore(), 100);
}

}  // namespace
