// The dragon level played headless on the real content: the piece is shaped and painted, the game puts its
// eyes and horns on by itself, then it is wrapped. The
// player picks a box from the strip, slides it up round the piece with a downward drag, holds a finger
// down while the launcher fills the box, and taps to close it; the phases, the step's progression and
// score, the box cards' papers and a screenshot of the filled box are checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Image.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ImageItemWidget.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFillerTutorial.h"
#include "game/stage/SnapReceiver.h"
#include "steps/decorating/AutoAccessoriesStep.h"
#include "steps/decorating/TapLauncher.h"
#include "steps/decorating/WrapStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"

using engine::Vec2;
using Game::GameManager;

namespace {

class WrapScenario : public DecoratingScenario {
protected:
    WrapScenario() : DecoratingScenario("wrap", "dragon") {}

    // A grey or white paper has almost no strongly coloured pixels; each paper is at least half colour.
    static void ExpectColouredPaper(ImageItemWidget* card) {
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->image.Get(), nullptr);
        const std::string id = card->GetItem() ? card->GetItem()->GetShortName() : "?";
        auto* paper = dynamic_cast<engine::Texture2D*>(card->image->GetTexture());
        ASSERT_NE(paper, nullptr) << id << ": the card shows no paper";
        const engine::Color tint = card->image->GetColor();
        int coloured = 0;
        const auto pixels = paper->GetPixels32();
        for (const engine::Color32& p : pixels) {
            const float r = p.r * tint.r, g = p.g * tint.g, b = p.b * tint.b;
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80.f) ++coloured;
        }
        EXPECT_GE(coloured * 3, static_cast<int>(pixels.size())) << id << ": a grey paper";
    }
};

TEST_F(WrapScenario, PickSlideFillAndCloseTheDragonsGiftBox) {
    Game::Steps* steps = WaitForPlaying("dragon");
    ASSERT_NE(steps, nullptr);
    auto* dress = PlayUpTo<AutoAccessoriesStep>(steps, "green");
    ASSERT_NE(dress, nullptr);
    EXPECT_FLOAT_EQ(dress->GetProgression(), 1.f);
    EXPECT_EQ(dress->GetScore(), 0);
    // The strip shows the three items unlocked, then each flies onto its socket and the step moves on.
    ItemsFiller* dressStrip = dress->modelSelector->selector.Get();
    ASSERT_TRUE(RunUntil([&] { return dressStrip->GetWidgets().size() == 3u; }, 60));
    auto* wrap = WaitForStep<WrapStep>(steps, 60 * 5);
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(dress->IsDone());
    ASSERT_EQ(dress->GetModels().size(), 3u);
    // Two of the same eye take the two eye sockets in socket order; the horns take the ears' socket.
    const char* sockets[] = {"Snap_EyeR", "Snap_EyeL", "Snap_Ears"};
    for (size_t i = 0; i < 3; ++i) {
        engine::GameObject* model = dress->GetModels()[i].Get();
        ASSERT_NE(model, nullptr);
        engine::Transform* socket = model->GetTransform()->GetParent();
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->GetGameObject()->GetName(), sockets[i]);
        EXPECT_NE(socket->GetComponent<SnapReceiver>(), nullptr);
        EXPECT_FLOAT_EQ(glm::length(model->GetTransform()->GetLocalPosition()), 0.f);
    }
    world_->RunFor(3.5f);
    EXPECT_EQ(wrap->GetPhase(), WrapStep::Phase::SlideGift);
    EXPECT_EQ(wrap->GetBox(), nullptr);

    // Three box designs in the strip, each card showing its paper in colour: the level start's clean-up
    // of unused assets left the textures that only the box materials hold.
    ItemsFiller* strip = wrap->boxesFiller.Get();
    ASSERT_EQ(strip->GetWidgets().size(), 3u);
    for (const auto& w : strip->GetWidgets())
        ExpectColouredPaper(dynamic_cast<ImageItemWidget*>(w.Get()));
    // Before any box is picked the strip asks for one; the ask goes with the first pick.
    auto* ask = wrap->GetGameObject()->GetComponentInChildren<ItemsFillerTutorial>(true);
    ASSERT_NE(ask, nullptr);
    ASSERT_NE(ask->group.Get(), nullptr);
    EXPECT_TRUE(ask->group->GetGameObject()->IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(ask->group->GetAlpha(), 1.f);
    auto* askText = ask->group->GetGameObject()->GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(askText, nullptr);
    EXPECT_EQ(askText->GetText(), "PICK A BOX");
    Pick(strip, "gift_0");
    Frames(2);
    EXPECT_FALSE(ask->group->GetGameObject()->IsActiveInHierarchy());
    ASSERT_NE(wrap->GetBox(), nullptr);
    EXPECT_EQ(wrap->GetBox()->GetName().rfind("gift_0", 0), 0u);
    world_->RunFor(1.f);

    // A downward drag off the strip slides the box up round the piece.
    const Vec2 c = Screen() * 0.5f;
    SlideGiftDown(wrap, [&](int f) {
        if (f == 3) {
            EXPECT_GT(wrap->GetProgression(), 0.f);
        }
    });
    ASSERT_EQ(wrap->GetPhase(), WrapStep::Phase::FillGift);
    EXPECT_NEAR(wrap->GetProgression(), 1.f / 3.f, 1e-4f);
    world_->RunFor(0.6f);

    // Holding a finger down fills the box until the launcher is empty.
    TapLauncher* launcher = wrap->launcher.Get();
    ASSERT_TRUE(launcher->GetGameObject()->IsActiveSelf());
    const int loaded = wrap->GetDefaultLauncherAmmos();
    ASSERT_GT(loaded, 0);
    int launched = 0;
    auto token = TapLauncher::OnLaunched.Add([&] { ++launched; });
    Feed().PointerDown(c);
    Frame();
    RunUntil([&] { return launcher->GetNumLaunchesLeft() <= loaded * 3 / 4; }, 60 * 5);
    EXPECT_NEAR(wrap->GetProgression(), (1.f + 0.25f) / 3.f, 0.03f);
    RunUntil([&] { return wrap->GetPhase() != WrapStep::Phase::FillGift; }, 60 * 10);
    Feed().PointerUp(c);
    Frames(2);
    TapLauncher::OnLaunched.Remove(token);
    EXPECT_EQ(launched, loaded);
    ASSERT_EQ(wrap->GetPhase(), WrapStep::Phase::CloseGift);
    EXPECT_NEAR(wrap->GetProgression(), 2.f / 3.f, 1e-4f);
    EXPECT_EQ(wrap->GetScore(), 67);
    EXPECT_FALSE(launcher->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(static_cast<int>(wrap->GetLaunchedParent()->GetTransform()->GetChildCount()), loaded);
    {
        // The filling is watched from over the rim: most of what fell in is in plain view, not behind the
        // box's front wall.
        engine::Camera* cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        engine::Transform* launched = wrap->GetLaunchedParent()->GetTransform();
        const engine::Vec3 eye = cam->GetTransform()->GetPosition();
        int seen = 0;
        for (engine::Transform* t : launched->Children()) {
            engine::RaycastHit hit;
            const engine::Vec3 to = t->GetPosition() - eye;
            if (engine::Physics::Raycast(eye, glm::normalize(to), hit, glm::length(to) + 0.1f,
                                         engine::Physics::kAllLayers,
                                         engine::QueryTriggerInteraction::Ignore) &&
                hit.transform->IsChildOf(launched))
                ++seen;
        }
        printf("filling in view %d of %d\n", seen, loaded);
        EXPECT_GE(seen * 2, loaded) << "the box's wall hides the filling";
    }

    // A tap closes the lid; a second one while it closes changes nothing.
    Tap(c);
    EXPECT_NEAR(wrap->GetProgression(), 2.5f / 3.f, 1e-4f);
    Tap(c);
    EXPECT_NEAR(wrap->GetProgression(), 2.5f / 3.f, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return wrap->GetPhase() == WrapStep::Phase::Finished; }, 60 * 3));
    EXPECT_FLOAT_EQ(wrap->GetProgression(), 1.f);
    EXPECT_EQ(wrap->GetScore(), 100);
    world_->RunFor(1.f);
    {
        // The lid has swung back down onto the box, not over and upside down.
        engine::Transform* lid = wrap->GetBox()->GetTransform()->Find(wrap->boxLidName);
        ASSERT_NE(lid, nullptr);
        const engine::Quat q = lid->GetLocalRotation();
        EXPECT_GT(std::abs(q.w), 0.999f) << "the lid is turned " << glm::degrees(glm::angle(q)) << " degrees";
        EXPECT_FLOAT_EQ(lid->GetLocalScale().x, 1.f);
    }

    // The closed gift on screen: the paper's red where the box stands.
    display_ = engine::Display::CreateHeadless(540, 960);
    Frames(2);
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        const std::string shot = (dataDir_ / "wrapped_gift.png").string();
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        if (const char* keep = std::getenv("WRAP_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        int red = 0;
        for (int y = img->height / 4; y < img->height * 3 / 4; ++y)
            for (int x = img->width / 4; x < img->width * 3 / 4; ++x) {
                const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
                const int r = img->pixels[i], g = img->pixels[i + 1], b = img->pixels[i + 2];
                if (r > 150 && r > g + 80 && r > b + 80) ++red;
            }
        printf("red paper pixels %d\n", red);
        EXPECT_GT(red, 5000) << "the striped box fills the middle of the view";
    }

    // Next ends the level.
    Tap(CentreOf(wrap->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::EndOfGame);
}

}  // namespace
