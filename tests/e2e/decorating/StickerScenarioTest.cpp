// The pirate level played headless on the real content: molded, painted, a hat placed, then stickers.
// The player starts the sticker step from its panel, drags a sticker from the strip onto the face,
// scales and turns it with the handle's corner, slides it with its move handle, removes one, and ends
// the level; a screenshot of the stickered piece is checked.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/io/Image.h"
#include "engine/math/Quaternion.h"
#include "engine/paint/Decal.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Selectable.h"
#include "steps/decorating/ComUiDragOperationControl.h"
#include "steps/decorating/MoveSticker2d.h"
#include "steps/decorating/StickerConfig.h"
#include "steps/decorating/StickerControl.h"
#include "steps/decorating/StickerItem.h"
#include "steps/decorating/StickerMark.h"
#include "steps/decorating/StickerStep.h"
#include "steps/decorating/StickerUI.h"
#include "tests/e2e/decorating/DecoratingScenario.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

class StickerScenario : public DecoratingScenario {
protected:
    StickerScenario() : DecoratingScenario("sticker", "pirate") {}

    // Presses the strip item, carries the sticker to the screen point and lets go there; whether the press
    // picked the sticker up.
    bool DropSticker(StickerStep* step, int index, Vec2 onto) {
        engine::GameObject* item = step->itemParent->GetChild(index)->GetGameObject();
        Vec2 at = CentreOf(item);
        Feed().PointerDown(at);
        Frame();
        const bool picked = item->GetComponent<StickerItem>()->IsDragging();
        for (int f = 1; f <= 30; ++f) {
            Feed().PointerMove(at + (onto - at) * (static_cast<float>(f) / 30.f));
            Frame();
        }
        Feed().PointerUp(onto);
        Frames(2);
        return picked;
    }
    Vec2 ScreenOf(StickerStep* step, engine::GameObject* go) {
        const Vec3 s = step->mainCamera->WorldToScreenPoint(go->GetTransform()->GetPosition());
        return Vec2(s.x, s.y);
    }
};

TEST_F(StickerScenario, StickAScaleTurnAndMoveStickersOnThePirate) {
    Game::Steps* steps = WaitForPlaying("pirate");
    ASSERT_NE(steps, nullptr);
    PlacingStep* placing = PlayUpToPlacing(steps);
    ASSERT_NE(placing, nullptr);
    world_->RunFor(3.5f);
    ModelSelector* selector = placing->modelSelector.Get();
    PullOntoSocket(selector, selector->selector.Get(), "pirate_hat", Socket(placing, "Snap_Hat"));
    ASSERT_TRUE(Socket(placing, "Snap_Hat")->isTaken());
    world_->RunFor(0.5f);
    Tap(CentreOf(placing->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    StickerStep* step = WaitForStep<StickerStep>(steps);
    ASSERT_NE(step, nullptr);
    world_->RunFor(3.5f);

    // Seven stickers; with the in-game video switch every second one after the first is locked.
    ASSERT_EQ(step->itemParent->GetChildCount(), 7);
    for (int k = 0; k < 7; ++k) {
        auto* item = step->itemParent->GetChild(k)->GetGameObject()->GetComponent<StickerItem>();
        EXPECT_EQ(item->isRv, k > 0 && k % 2 == 0) << k;
    }
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f);

    // The strip is inert until the panel's start button is pressed.
    const Vec2 face = ScreenOf(step, step->GetRoot()) + Vec2(0.f, 20.f);
    EXPECT_FALSE(DropSticker(step, 1, face));
    EXPECT_TRUE(step->stickers.empty()) << "no sticker before the start";
    auto* start = step->stickerUI->continueButton.Get();
    ASSERT_TRUE(start->GetGameObject()->IsActiveInHierarchy());
    Tap(CentreOf(start->GetGameObject()));
    EXPECT_FALSE(step->stickerUI->GetGameObject()->IsActiveSelf());

    // A sticker dragged onto the face becomes a decal there, selected, with the handle round it.
    EXPECT_TRUE(DropSticker(step, 0, face)) << "the press picks the sticker up";
    ASSERT_EQ(step->stickers.size(), 1u);
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    engine::DecalProjector* decal = step->stickers.front()->GetComponent<engine::DecalProjector>();
    ASSERT_NE(decal, nullptr);
    engine::Ref<engine::DecalProjector> decalRef(decal);
    EXPECT_EQ(StickerConfig::CurSelectStick(), decal);
    ASSERT_NE(decal->GetProjectedMesh(), nullptr) << "projected onto the head";
    EXPECT_GT(decal->GetProjectedMesh()->GetVertexCount(), 3);
    EXPECT_EQ(decal->GetComponent<StickerMark>()->Id, "sticker_anchor");
    StickerControl* handle = step->stickerControl.Get();
    EXPECT_TRUE(handle->GetGameObject()->IsActiveSelf());
    Frames(2);

    // The handle's corner pulled outwards and round: the sticker grows (never past three times) and turns.
    const Vec3 placedScale = decal->GetTransform()->GetLocalScale();
    const engine::Quat placedTurn = decal->GetTransform()->GetRotation();
    {
        const Vec2 corner = CentreOf(handle->m_spinButton->GetGameObject());
        const Vec2 centre = ScreenOf(step, decal->GetGameObject());
        Feed().PointerDown(corner);
        Frame();
        Vec2 arm = corner - centre;
        for (int f = 1; f <= 30; ++f) {
            const float t = static_cast<float>(f) / 30.f, turn = 0.6f * t, grow = 1.f + 0.8f * t;
            const Vec2 d(arm.x * std::cos(turn) - arm.y * std::sin(turn),
                         arm.x * std::sin(turn) + arm.y * std::cos(turn));
            Feed().PointerMove(centre + d * grow);
            Frame();
        }
        arm = Vec2(arm.x * std::cos(0.6f) - arm.y * std::sin(0.6f),
                   arm.x * std::sin(0.6f) + arm.y * std::cos(0.6f));
        Feed().PointerUp(centre + arm * 1.8f);
        Frames(2);
    }
    const float grown = decal->GetTransform()->GetLocalScale().x / placedScale.x;
    printf("sticker scale x%.2f, handle ratio %.2f\n", grown, handle->m_ScaleRatio);
    EXPECT_GT(grown, 1.3f);
    EXPECT_LE(grown, 3.f + 1e-4f);
    EXPECT_FLOAT_EQ(grown, handle->m_ScaleRatio);
    EXPECT_GT(engine::Quaternion::Angle(placedTurn, decal->GetTransform()->GetRotation()), 15.f);

    // Its move handle slides it across the face.
    const Vec3 before = decal->GetTransform()->GetPosition();
    {
        const Vec2 from = ScreenOf(step, decal->GetGameObject());
        Feed().PointerDown(from);
        Frame();
        for (int f = 1; f <= 20; ++f) {
            Feed().PointerMove(from + Vec2(-4.f * f, -3.f * f));
            Frame();
        }
        Feed().PointerUp(from + Vec2(-80.f, -60.f));
        Frames(2);
    }
    ASSERT_EQ(step->stickers.size(), 1u) << "a release on the piece keeps the sticker";
    EXPECT_GT(glm::length(decal->GetTransform()->GetPosition() - before), 0.05f);

    // A second sticker, then the handle's remove button takes the selected one away.
    EXPECT_TRUE(DropSticker(step, 3, face + Vec2(60.f, 90.f)));
    ASSERT_EQ(step->stickers.size(), 2u);
    engine::Ref<engine::GameObject> second = step->stickers.back();
    Frames(2);
    Tap(CentreOf(handle->m_RemoveButton->GetGameObject()));
    Frames(2);
    EXPECT_EQ(step->stickers.size(), 1u);
    EXPECT_EQ(StickerConfig::CurSelectStick(), nullptr);
    EXPECT_FALSE(handle->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(second.Get(), nullptr) << "the selected one, the last placed, is gone";
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    EXPECT_EQ(step->GetLocation(), "NoPlayAd");

    // The stickered pirate on screen: the anchor's blue where the sticker lies.
    display_ = engine::Display::CreateHeadless(540, 960);
    Frames(2);
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        const std::string shot = (dataDir_ / "stickered_pirate.png").string();
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        if (const char* keep = std::getenv("STICKER_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        int blue = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
                const int r = img->pixels[i], g = img->pixels[i + 1], b = img->pixels[i + 2];
                if (b > 170 && b > r + 80 && b > g + 40) ++blue;
            }
        printf("anchor-blue pixels %d\n", blue);
        EXPECT_GT(blue, 60) << "the anchor sticker shows on the face";
    }

    // Next: the stickers stay on the piece, frozen, and the show ends the level.
    Tap(CentreOf(step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    FinishShow(steps);
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::EndOfGame);
    EXPECT_TRUE(step->stickers.empty());
    ASSERT_TRUE(decalRef.Get());
    EXPECT_FALSE(decal->GetComponentInChildren<MoveSticker2d>(true)->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(StickerConfig::RenderQueue, 2009) << "numbering starts again after the step";
}

}  // namespace
