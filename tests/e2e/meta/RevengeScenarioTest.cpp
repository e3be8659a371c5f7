// A refused customer comes back for revenge, played headless on the shipped content: the invitation with
// the request chosen by the revenge count, the prank level, the laugh instead of a rating, and the menu
// again with the same level.

#include "engine/ui/Text.h"
#include "game/flow/Steps.h"
#include "meta/RevengeManager.h"
#include "meta/RevengePopUp.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/EndOfGameScreen.h"
#include "ui/MenuPopupHooks.h"

namespace {

using Game::GameManager;

class RevengeScenario : public meta_test::MetaScenario {
protected:
    ~RevengeScenario() override {
        ABTest2_7_0::revenge_free = ABTest2_7_0::revenge_rv = 0;
        UIManager::ShopAutoJump = false;
    }
    // The popup answers later, from a tap: what it answers lands in members, not in this frame.
    bool Offer() {
        answered_ = false;
        MenuPopupHooks::showRevenge([this](bool v) {
            answered_ = true;
            started_ = v;
        });
        return !answered_;
    }
    bool answered_ = false;
    bool started_ = false;
};

TEST_F(RevengeScenario, ARefusedCustomerReturnsForARevengeLevel) {
    engine::PlayerPrefs::SetInt(RevengeManager::kIndexKey, 7);
    Boot(2, 2);
    CloseCalendar();
    GameManager* gm = GameManager::inst;
    // Off until the remote values turn the free offer on: the chain's step passes.
    ASSERT_TRUE(MenuPopupHooks::showRevenge);
    EXPECT_FALSE(Offer());
    ABTest2_7_0::revenge_free = 1;
    ASSERT_TRUE(Offer());
    ASSERT_TRUE(Shown("UI/RevengePopUp"));
    auto* speak = Find("UI/RevengePopUp/Panel/Bubble/Speak")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(speak->GetText(), "My mother hates comics and clowns!");
    EXPECT_TRUE(Shown("UI/RevengePopUp/Panel/Free"));
    EXPECT_FALSE(Shown("UI/RevengePopUp/Panel/Rv"));
    Seconds(4.5f);
    EXPECT_FALSE(Shown("UI/RevengePopUp/Panel/Skip")) << "the free offer has no skip";
    Screenshot("revenge_popup.png", [](const engine::Image& img) { PanelOverDim(img, 0.18f, 0.5f); });
    Tap("UI/RevengePopUp/Panel/Free");
    EXPECT_TRUE(started_);
    EXPECT_FALSE(Shown("UI/RevengePopUp"));
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding(); }, 600));
    EXPECT_TRUE(GameManager::isRevengeLevel);

    PlayLevel();
    EXPECT_EQ(gm->GetState(), GameManager::State::Revenge);
    EXPECT_FALSE(UIManager::inst->endOfGame->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(RevengeManager::revengeIndex(), 8);
    // The customer laughs for three seconds; then the menu, on the same level and day.
    Seconds(2.f);
    EXPECT_EQ(gm->GetState(), GameManager::State::Revenge);
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 10));
    EXPECT_FALSE(GameManager::isRevengeLevel);
    EXPECT_EQ(gm->GetCurrentLevel(), 2);
    EXPECT_EQ(gm->GetDay(), 2);
}

TEST_F(RevengeScenario, TheVideoOfferStartsOnlyAfterAWatchedVideoAndCanBeSkipped) {
    Boot(2, 2);
    CloseCalendar();
    ABTest2_7_0::revenge_rv = 1;
    ASSERT_TRUE(Offer());
    EXPECT_TRUE(Shown("UI/RevengePopUp/Panel/Rv"));
    EXPECT_FALSE(Shown("UI/RevengePopUp/Panel/Skip"));
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Failed;
    Tap("UI/RevengePopUp/Panel/Rv");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    Frame();
    EXPECT_FALSE(GameManager::isRevengeLevel);
    EXPECT_TRUE(Shown("UI/RevengePopUp"));
    Seconds(4.5f);
    Tap("UI/RevengePopUp/Panel/Skip");
    EXPECT_FALSE(started_);
    EXPECT_FALSE(Shown("UI/RevengePopUp"));
    EXPECT_EQ(RevengeManager::revengeIndex(), 0);
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
}

// With the shop's jump on, a revenge level ended one level past the shop's opening level opens the shop.
TEST_F(RevengeScenario, TheShopsJumpTakesTheLevelAfterARevengeToTheShop) {
    UIManager::ShopAutoJump = true;
    Boot(UIManager::MinLevelForShop + 1, 2);
    CloseCalendar();
    GameManager* gm = GameManager::inst;
    ABTest2_7_0::revenge_free = 1;
    ASSERT_TRUE(Offer());
    Tap("UI/RevengePopUp/Panel/Free");
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding(); }, 600));
    PlayLevel();
    ASSERT_EQ(gm->GetState(), GameManager::State::Revenge);
    // Straight to the shop, not to the menu first (whose popups may open the shop too).
    std::vector<GameManager::State> next;
    auto token =
        GameManager::OnStateChanged.Add([&](GameManager::State s, GameManager::State) { next.push_back(s); });
    ASSERT_TRUE(RunUntil([&] { return !next.empty() && !gm->IsBuilding(); }, 60 * 10));
    GameManager::OnStateChanged.Remove(token);
    EXPECT_EQ(next.front(), GameManager::State::Shop);
    EXPECT_EQ(gm->GetCurrentLevel(), UIManager::MinLevelForShop + 1);
}

}  // namespace
