// The rating prompt with its coin gift on, over the show of the owl (loaded level 11, a prompt level),
// played headless on the real content: the gift is claimed with a tap and paid once, the store's rating
// dialog follows, and after a relaunch the same show goes straight to the dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/input/Draggable.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ClayStep.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/PolishStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "tests/e2e/clay/ClayFixture.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/RatingPopup.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

class RateUsScenario : public ClayScenario {
protected:
    RateUsScenario() : ClayScenario("owl") {
        engine::PlayerPrefs::SetInt("lev", 11);
        engine::PlayerPrefs::SetInt("Coin", 30);
    }
    ~RateUsScenario() override { GameRateUsRewardUI::RateUs_Reward_Open = false; }

    void Relaunch() {
        engine::PlayerPrefs::Save();
        world_.reset();
        engine::PlayerPrefs::Reload();
        world_ = std::make_unique<engine::World>();
    }
    // Plays the owl up to its show, with the gift switched on (start-up turns it off).
    static Game::ShowStep* Stuck(const char* why) {
        ADD_FAILURE() << why;
        return nullptr;
    }
    Game::ShowStep* UpToTheShow() {
        Game::Steps* steps = StartLevel();
        if (!steps) return Stuck("the level never started");
        EXPECT_EQ(GameManager::inst->GetLoadedLevel(), 11);
        GameRateUsRewardUI::RateUs_Reward_Open = true;
        auto* dough = dynamic_cast<CinematicStep*>(steps->GetCurrentStep());
        if (!dough) return Stuck("no dough step");
        Frames(3);
        ItemsFiller* strip = dough->doughsUI->filler.Get();
        if (!strip || strip->GetWidgets().empty()) return Stuck("no dough to pick");
        Tap(CentreOf(strip->GetWidgets()[0]->GetGameObject()));
        Frames(30);
        Knead(dough, steps, 16);
        MoveOn(steps, dough);
        auto* wheel = WaitForStep<ClayStep>(steps);
        if (!wheel) return Stuck("no wheel");
        world_->RunFor(1.5f);
        Carve(wheel, 12);
        MoveOn(steps, wheel);
        auto* painting = WaitForStep<PaintingStep>(steps);
        if (!painting) return Stuck("no painting");
        if (!SprayPaint(painting)) return Stuck("no colours to pick");
        if (auto* shine = WaitForStep<PolishStep>(steps, 60 * 10)) {
            WaitUnpaused();
            Varnish(shine);
            MoveOn(steps, shine);
        }
        auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
        return show ? show : Stuck("no show");
    }
    // The step goes by itself, or through its Next once that is on screen.
    void MoveOn(Game::Steps* steps, Game::Step* step) {
        auto gone = [&] { return steps->GetCurrentStep() != step; };
        if (RunUntil(gone, 60 * 3)) return;
        auto* ui = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        if (!ui || !ui->next.Get()) return;
        RunUntil([&] { return ui->next->IsActiveInHierarchy(); }, 60 * 5);
        WaitUnpaused();
        Tap(CentreOf(ui->next.Get()));
        RunUntil(gone, 60 * 3);
    }
    static GameRateUsRewardUI* Gift() {
        return UIManager::inst ? UIManager::inst->m_rateUsRewardUI.Get() : nullptr;
    }
    static bool GiftShown() { return Gift() && Gift()->GetGameObject()->IsActiveSelf(); }
};

TEST_F(RateUsScenario, TheGiftIsClaimedOnceThenTheRatingDialogAndAfterARelaunchOnlyTheDialog) {
    Game::ShowStep* show = UpToTheShow();
    ASSERT_NE(show, nullptr);
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    const int dialogs = sdk.RateUsCount();
    ASSERT_TRUE(RunUntil([] { return GiftShown(); }, 60 * 8)) << "the prompt's gift over the show";
    GameRateUsRewardUI* gift = Gift();
    EXPECT_TRUE(Game::RatingPopup::ShowingRateUs) << "the show holds meanwhile";
    EXPECT_EQ(sdk.RateUsCount(), dialogs) << "the dialog waits for the gift";
    EXPECT_EQ(gift->m_rewardMoney->GetText(), "450");
    world_->RunFor(0.6f);
    const int before = CurrencyCounter::GetCurrency(Currency::Coin);
    Tap(CentreOf(gift->m_claimButton->GetGameObject()));
    EXPECT_TRUE(gift->IsClaimed());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("showRateUsReward", 0), 1);
    // A second tap while the coins fly gives nothing more.
    world_->RunFor(0.5f);
    Tap(CentreOf(gift->m_claimButton->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return !GiftShown(); }, 60 * 6));
    world_->RunFor(1.f);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), before + 450);
    EXPECT_EQ(sdk.RateUsCount(), dialogs + 1) << "the store's dialog once the gift has closed";
    EXPECT_FALSE(Game::RatingPopup::ShowingRateUs);

    // The same prompt level after a relaunch: straight to the dialog, no second gift.
    Relaunch();
    show = UpToTheShow();
    ASSERT_NE(show, nullptr);
    const int coins = CurrencyCounter::GetCurrency(Currency::Coin);
    engine::PublisherSdk& again = engine::PublisherSdk::Instance();
    const int shown = again.RateUsCount();
    ASSERT_TRUE(RunUntil([&] { return again.RateUsCount() == shown + 1; }, 60 * 8));
    world_->RunFor(1.f);
    EXPECT_FALSE(GiftShown());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), coins);
}

}  // namespace
