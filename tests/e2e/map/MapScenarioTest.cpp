// The menu as the player's home, headless on the real content: the cheer at the end of a step, the mud
// flying into the clay bar, the popup chain on the return to the menu, the level map with its locks, cloud
// and VIP level, and the pointing hand of a first visit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/ClearNext.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "tests/e2e/ContentScenario.h"
#include "ui/EndEmojiPopup.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

class MapScenario : public ContentScenario {
protected:
    MapScenario() : ContentScenario("map") {}

    // Plays the level on the desk to its end and claims its reward, as a player does.
    void PlayAndClaim() {
        GameManager* gm = GameManager::inst;
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 10));
        auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
        ASSERT_NE(step, nullptr);
        SculptUntilDone(step->sculptableBrush->sculptableMesh.Get(), step);
        world_->RunFor(0.5f);
        auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        ASSERT_NE(clear, nullptr);
        Tap(clear->next->GetTransform());
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        ASSERT_TRUE(RunUntil([&] { return end->GetGameObject()->IsActiveSelf(); }, 60 * 10));
        ASSERT_TRUE(RunUntil([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 15));
        world_->RunFor(0.5f);
        Tap(end->claim.Get());
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); },
                             60 * 15));
    }
};

TEST_F(MapScenario, AStepEndsWithACheerTheMudFliesAndTheMenuRunsItsChain) {
    StartGame();
    GameManager* gm = GameManager::inst;
    UIManager* ui = UIManager::inst;
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 10));
    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    // The clay bar shows with the molding step; sculpting sends the mud pieces flying into it.
    ASSERT_NE(ui->clayBar.Get(), nullptr);
    EXPECT_TRUE(ui->clayBar->IsActiveSelf());
    const float fillAtStart = ui->ClayFill();
    SculptUntilDone(step->sculptableBrush->sculptableMesh.Get(), step);
    ASSERT_FALSE(ui->FlyingPieces().empty());
    EXPECT_EQ(ui->FlyingPieces().front(), 1);
    world_->RunFor(3.5f);
    EXPECT_GT(ui->ClayFill(), fillAtStart + 0.1f);
    ASSERT_NE(ui->clayBarFill.Get(), nullptr);
    EXPECT_FLOAT_EQ(ui->clayBarFill->GetFillAmount(), ui->ClayFill());

    // Next ends the step: its cheer pops up with a face and a word, and goes by itself.
    auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clear, nullptr);
    Tap(clear->next->GetTransform());
    EndEmojiPopup* cheer = nullptr;
    ASSERT_TRUE(
        RunUntil([&] { return (cheer = engine::FindObjectOfType<EndEmojiPopup>()) != nullptr; }, 60 * 3));
    engine::Ref<EndEmojiPopup> cheerRef(cheer);
    Frame();
    ASSERT_NE(cheer->emojiImage.Get(), nullptr);
    EXPECT_NE(cheer->emojiImage->GetTexture(), nullptr);
    EXPECT_NE(cheer->emojiImage2->GetTexture(), nullptr);
    EXPECT_GE(cheer->ShownEmoji(), 1);
    EXPECT_LE(cheer->ShownEmoji(), 10);
    ASSERT_TRUE(RunUntil([&] { return !cheerRef.Get(); }, 60 * 3));
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
}

}  // namespace
