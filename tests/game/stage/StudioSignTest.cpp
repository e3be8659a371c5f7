/*
 * Checks that world-space signs hide while at least one cover is active and return when the last
 * one goes. The tests never tell a sign to hide: they create, deactivate or destroy covers, and
 * the covered state that all signs share does the rest. That state is static, so each test ends
 * with no active cover.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/stage/StudioSign.h"
#include "game/stage/StudioSignCover.h"

using namespace engine;
using Game::StudioSign;
using Game::StudioSignCover;

namespace {

// A world-space sign as the studio has them: a canvas on the sign or on a child of it.
ui::Canvas* Sign(const std::string& name, bool canvasOnChild) {
    GameObject* go = GameObject::Create(name);
    GameObject* holder = go;
    if (canvasOnChild) {
        holder = GameObject::Create("Canvas");
        holder->GetTransform()->SetParent(go->GetTransform(), false);
    }
    auto* canvas = holder->AddComponent<ui::Canvas>();
    canvas->SetRenderMode(ui::RenderMode::WorldSpace);
    // Added after the canvas, so that the canvas is already there to be found, on the sign or on
    // its child.
    go->AddComponent<StudioSign>();
    return canvas;
}

GameObject* Cover(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<StudioSignCover>();
    return go;
}

}  // namespace

TEST(StudioSignTest, SignsHideWhileAnyCoverIsUpAndComeBackAfterTheLast) {
    World world;
    ui::Canvas* board = Sign("TodoBoard", false);
    ui::Canvas* bubble = Sign("EmotionBubble", true);
    std::vector<bool> changes;
    auto token = StudioSign::OnCoveredChanged.Add([&](bool c) { changes.push_back(c); });
    ASSERT_TRUE(board->IsActiveAndEnabled());

    GameObject* auction = Cover("AuctionCamera");
    EXPECT_FALSE(board->IsActiveAndEnabled());
    EXPECT_FALSE(bubble->IsActiveAndEnabled());
    GameObject* closeUp = Cover("CloseUpCamera");
    auction->SetActive(false);
    EXPECT_FALSE(board->IsActiveAndEnabled()) << "one cover is still up";
    closeUp->SetActive(false);
    EXPECT_TRUE(board->IsActiveAndEnabled());
    EXPECT_TRUE(bubble->IsActiveAndEnabled());
    // Only the first cover going up and the last one going away raise the event; the second cover
    // and the first to leave change nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    StudioSign::OnCoveredChanged.Remove(token);
}

TEST(StudioSignTest, ASignMadeUnderACoverStartsHiddenAndADestroyedCoverLetsItShow) {
    World world;
    GameObject* cover = Cover("AuctionCamera");
    ui::Canvas* bubble = Sign("EmotionBubble", true);
    EXPECT_FALSE(bubble->IsActiveAndEnabled());
    Destroy(cover);
    // The step lets the destruction take effect before the checks.
    world.Step(1.f / 60.f);
    EXPECT_FALSE(StudioSign::IsCovered());
    EXPECT_TRUE(bubble->IsActiveAndEnabled());
}

TEST(StudioSignTest, ACanvasSwitchedOffOnPurposeStaysOffWhenTheCoverGoes) {
    World world;
    ui::Canvas* board = Sign("TodoBoard", false);
    // Off before any cover appears. When the cover goes, a sign may switch back on only what it
    // had hidden itself.
    board->SetEnabled(false);
    GameObject* cover = Cover("CloseUpCamera");
    cover->SetActive(false);
    EXPECT_FALSE(board->IsEnabled());
}
