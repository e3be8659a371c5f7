// The level loop headless on the real content: a fresh player plays the first level under its step bar,
// the end screen rates it and pays its coins once through a tap on Claim, the next level is built into
// the menu, Play starts it, and a relaunch lands on the menu of that level.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "meta/LevelUnitManger.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "ui/EndOfGameScreen.h"
#include "ui/Step.h"
#include "ui/StepsWidget.h"
#include "ui/UIManager.h"
#include "ui/UnlockUI.h"

using Game::GameManager;

namespace {

class LoopScenario : public ContentScenario {
protected:
    LoopScenario() : ContentScenario("loop") {}
    void StartGame() {
        ContentScenario::StartGame();
        ASSERT_NE(UIManager::inst, nullptr);
    }

    using Pixel = Rgb;
    // A frame checked at a point left of the centre (inside the screens' panels, clear of their bars) and
    // at a corner.
    template <class F>
    void Screenshot(const std::string& name, F check) {
        Shot(name, [&](const engine::Image& img) {
            check(PixelAt(img, img.width * 12 / 100, img.height / 2), PixelAt(img, 4, 4));
        });
    }
    // The shot's pixel at a point of a UI object, given as fractions of its rectangle from its lower left
    // (screen points have their origin at the bottom, the picture's rows start at the top).
    static Pixel PixelOf(const engine::Image& img, engine::Component* c, float fx = 0.5f, float fy = 0.5f) {
        const auto k = c->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const int x = static_cast<int>(k[0].x + (k[2].x - k[0].x) * fx);
        const int y = static_cast<int>(k[0].y + (k[2].y - k[0].y) * fy);
        return PixelAt(img, std::clamp(x, 0, img.width - 1),
                       std::clamp(img.height - 1 - y, 0, img.height - 1));
    }
    // A new process on the same data folder: the saved game is all that carries over.
    void Relaunch() {
        world_.reset();
        engine::PlayerPrefs::Reload();
        world_ = std::make_unique<engine::World>();
        StartGame();
    }
};

TEST_F(LoopScenario, PlayRateClaimOnceAndMoveToTheNextLevel) {
    StartGame();
    GameManager* gm = GameManager::inst;
    UIManager* ui = UIManager::inst;
    // A new player goes straight into the first level, under its step bar.
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 5));
    EXPECT_EQ(gm->GetCurrentLevel(), 0);
    ASSERT_NE(ui->hud.Get(), nullptr);
    EXPECT_TRUE(ui->hud->IsActiveSelf());
    EXPECT_FALSE(ui->menu->IsActiveSelf());
    StepsWidget* bar = ui->stepsWidget.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetNumSteps(), static_cast<int>(gm->GetSteps()->steps.size()));
    Frame();
    EXPECT_EQ(bar->GetIcon(0)->GetState(), Step::State::Active);

    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    SculptableMesh* mesh = step->sculptableBrush->sculptableMesh.Get();
    // Half-way through the sculpting the bar shows the step under way and its progress.
    SculptUntilDone(mesh, step, 0.4f);
    world_->RunFor(0.5f);
    const float midway = ui->stepProgression->GetFillAmount();
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.9f);
    Shot("step_bar.png", [&](const engine::Image& img) {
        const Pixel icon = PixelOf(img, bar->GetIcon(0));
        EXPECT_GT(icon.r, 200) << "the active step's icon is gold";
        EXPECT_GT(icon.g, 130);
        EXPECT_LT(icon.b, 120);
        const Pixel filled = PixelOf(img, ui->stepProgression.Get(), midway * 0.3f);
        const Pixel ahead = PixelOf(img, ui->stepProgression.Get(), 0.97f);
        EXPECT_GT(filled.r, filled.b + 80) << "the filled part is orange";
        EXPECT_GT(ahead.b, ahead.r - 40) << "the part still to go is the pale track";
    });
    SculptUntilDone(mesh, step);
    world_->RunFor(0.8f);
    // The progress bar followed the step towards full.
    EXPECT_GT(ui->stepProgression->GetFillAmount(), 0.9f);
    EXPECT_TRUE(ui->PulsedStep());

    // Next ends the level; the end screen rates it.
    auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clear, nullptr);
    const int atStart = CurrencyCounter::GetCurrency(Currency::Coin);
    Tap(clear->next->GetTransform());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
    EndOfGameScreen* end = ui->endOfGame.Get();
    ASSERT_NE(end, nullptr);
    // An interstitial may hold the game for a few seconds first.
    ASSERT_TRUE(RunUntil([&] { return end->GetGameObject()->IsActiveSelf(); }, 60 * 10));
    EXPECT_FALSE(ui->hud->IsActiveSelf());
    // While the bars fill nothing can be claimed yet.
    world_->RunFor(0.3f);
    EXPECT_FALSE(end->claim->GetGameObject()->IsActiveInHierarchy());
    EXPECT_FALSE(end->polaroid->IsActiveSelf()) << "the photo comes after the stars";

    // The first level fills the bar to the first gift; no claim shows until the gift box is done.
    UnlockUI* unlockBar = end->unlockUI.Get();
    ASSERT_NE(unlockBar, nullptr);
    GiftDistribution* box = end->giftDistributionPopup.Get();
    ASSERT_TRUE(RunUntil([&] { return box->GetGameObject()->IsActiveSelf(); }, 60 * 15));
    EXPECT_FALSE(end->claimRV->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(end->claim->GetGameObject()->IsActiveInHierarchy());
    ASSERT_NE(box->toGive.Get(), nullptr);
    const std::string gift = box->toGive->GetShortName();
    auto* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(gift, 0), UnlockManager::itemLockedSaveValue);
    ASSERT_TRUE(RunUntil([&] { return box->claim->GetGameObject()->IsActiveSelf(); }, 60));
    Screenshot("gift_box.png", [](const Pixel& side, const Pixel&) {
        // The violet card of the gift box over the end screen.
        EXPECT_GT(side.b, side.r + 30);
        EXPECT_GT(side.b, side.g + 60);
    });
    TakeTheGift(
        box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
        [&](engine::GameObject* g) { Tap(g->GetTransform()); });
    EXPECT_GE(engine::PlayerPrefs::GetInt(gift, 0), UnlockManager::itemUnlockedSaveValue);
    EXPECT_TRUE(unlocks->isPurchased(gift));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Current_Unlock_Index", 0), 1);
    ASSERT_TRUE(RunUntil([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 15));
    const int stars = end->GetNumStars();
    EXPECT_GE(stars, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(end->stars[static_cast<size_t>(i)]->IsActiveSelf(), i < stars) << "star " << i;
    const int due = end->GetRewardValue();
    // The photo of the finished piece is kept with its stars.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("nst_0", -1), stars);
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "pol_0.jpg"));
    EXPECT_GT(std::filesystem::file_size(dataDir_ / "pol_0.jpg"), 1000u);
    // The photo on the end screen is that render of the finished piece, on its white card.
    ASSERT_TRUE(end->polaroid->IsActiveInHierarchy());
    ASSERT_NE(end->polaroidImage.Get(), nullptr);
    ASSERT_NE(end->polaroidImage->GetTexture(), nullptr);
    EXPECT_EQ(end->polaroidImage->GetTexture()->GetWidth(), end->polaroidRenderTextureWidth);
    Shot("end_screen.png", [&](const engine::Image& img) {
        const Pixel centre = PixelAt(img, img.width * 12 / 100, img.height / 2), corner = PixelAt(img, 4, 4);
        // The cream panel over a dimmed studio.
        EXPECT_GT(centre.r + centre.g + centre.b, 600);
        EXPECT_LT(corner.r + corner.g + corner.b, centre.r + centre.g + centre.b);
        // The photo fills its frame on the white card. What it shows is checked in the album: this run's
        // earlier shot swapped the GPU device, and meshes are not uploaded again to the new one.
        engine::Component* photo = end->polaroidImage.Get();
        const Pixel inside = PixelOf(img, photo, 0.5f, 0.55f);
        const Pixel card = PixelOf(img, end->polaroid->GetTransform(), 0.5f, 0.07f);
        EXPECT_GT(std::abs(inside.r - card.r) + std::abs(inside.g - card.g) + std::abs(inside.b - card.b), 40)
            << "an empty frame";
        EXPECT_GT(card.r + card.g + card.b, 690) << "the white card under the photo";
    });
    EXPECT_EQ(due, stars == 3 ? 100 : stars == 2 ? 75 : 50);

    // Nothing is paid before the claim; the claim is a tap through the event system, and a second tap
    // pays nothing more.
    world_->RunFor(1.f);
    const int before = CurrencyCounter::GetCurrency(Currency::Coin);
    EXPECT_EQ(before, atStart);
    engine::ui::Button* claim = end->claim.Get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->GetGameObject()->IsActiveInHierarchy());
    Tap(claim);
    EXPECT_TRUE(end->IsClaimed());
    EXPECT_FALSE(claim->GetGameObject()->IsActiveInHierarchy()) << "the claim goes with the coins";
    // A second tap where it was pays nothing.
    Tap(claim);
    ASSERT_TRUE(
        RunUntil([&] { return CurrencyCounter::GetCurrency(Currency::Coin) >= before + due; }, 60 * 10));
    world_->RunFor(1.f);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), before + due);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lev", -1), 1);

    // The next level is built into the menu; Play starts it.
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 15));
    EXPECT_EQ(gm->GetCurrentLevel(), 1);
    EXPECT_TRUE(ui->menu->IsActiveSelf());
    EXPECT_FALSE(end->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), before + due);

    // The completed level is on record: in the selection record, on the map with its stars.
    EXPECT_NE(engine::PlayerPrefs::GetString("SelectionScreenComplete", "").find(R"("levelComplete":[0])"),
              std::string::npos);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SelectionScreenLevel", -1), 1);
    LevelUnitManger* map = LevelUnitManger::Instance();
    LevelNode* first = map->GetLevelNodeByLevelIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), ELevelState::Completed);
    EXPECT_EQ(first->data->star, stars);
    ASSERT_NE(map->GetLevelNodeByLevelIndex(1), nullptr);
    EXPECT_NE(map->GetLevelNodeByLevelIndex(1)->state(), ELevelState::Locked) << "the next level is open";
    EXPECT_EQ(gm->GetLevelData()->GetName(), gm->GetLevels()[1]->GetName()) << "the next level is built";

    Shot("menu.png", [&](const engine::Image& img) {
        const Pixel play = PixelOf(img, ui->tapToPlay.Get(), 0.15f, 0.5f);
        EXPECT_GT(play.g, play.r + 40) << "the green Play button";
        EXPECT_GT(play.g, play.b + 40);
    });
    Tap(ui->tapToPlay.Get());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 5));
    EXPECT_TRUE(ui->hud->IsActiveSelf());
    EXPECT_EQ(map->CurLevelId(), map->GetLevelIdByLevelIndex(1)) << "Play records the map's chosen level";

    // Closed and opened again: the menu of the next level, with the first one still completed.
    Relaunch();
    gm = GameManager::inst;
    ui = UIManager::inst;
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 5));
    EXPECT_EQ(gm->GetCurrentLevel(), 1);
    EXPECT_EQ(gm->GetLevelData()->GetName(), gm->GetLevels()[1]->GetName());
    EXPECT_EQ(ui->levelText->GetText(), "LEVEL 2");
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), before + due);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("nst_0", -1), stars);
}

TEST_F(LoopScenario, ARelaunchLandsOnTheMenuOfTheSavedLevel) {
    engine::PlayerPrefs::SetInt("lev", 1);
    engine::PlayerPrefs::SetInt("day", 1);
    engine::PlayerPrefs::Save();
    StartGame();
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 5));
    world_->RunFor(0.5f);
    EXPECT_EQ(gm->GetState(), GameManager::State::Menu);
    EXPECT_EQ(gm->GetCurrentLevel(), 1);
    UIManager* ui = UIManager::inst;
    EXPECT_TRUE(ui->menu->IsActiveSelf());
    EXPECT_FALSE(ui->hud->IsActiveSelf());
    ASSERT_NE(ui->levelText.Get(), nullptr);
    EXPECT_EQ(ui->levelText->GetText(), "LEVEL 2");
}

}  // namespace
