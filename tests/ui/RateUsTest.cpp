// The rating prompt's rule and the rate-us gift: one gift per player, one payment per showing, then the
// store's dialog.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/rewards/Rewarder.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "ui/AnimatedButtonViewL.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/RatingPopup.h"

using namespace engine;

namespace {

// The prompt is due when the level leaves 1 after division by 5, except at level 1 itself: 6, 11
// and 16 are due, while 1, 5 and 10 are not. The range from 0 to 26 covers the early exception and
// five prompts.
TEST(RatingPromptTest, EveryFifthLevelFromTheSixthOn) {
    for (int level = 0; level <= 26; ++level) {
        const bool due = level == 6 || level == 11 || level == 16 || level == 21 || level == 26;
        EXPECT_EQ(Game::RatingPopup::IsDue(level), due) << level;
    }
}

TEST(RatingPromptTest, APendingPromptHoldsTheShowStepUntilTheDialogOpensOrThePopupGoes) {
    World world;
    PlayerPrefs::DeleteAll();
    // A fresh SDK instance starts its count of rating dialogs anew, so the test can expect exact
    // numbers.
    PublisherSdk::ResetInstance({}).Initialize();
    // Inactive: nothing loaded, so no cue is due.
    GameObject* gmGo = GameObject::Create("GameManager");
    gmGo->SetActive(false);
    // The global pointer is set by hand here and cleared at the end, because it would otherwise
    // outlive this world and dangle in later tests.
    Game::GameManager::inst = gmGo->AddComponent<Game::GameManager>();
    auto* popup = GameObject::Create("Rating")->AddComponent<Game::RatingPopup>();
    world.Step(1.f / 60.f);
    // Checks that the hook is installed, without calling it; the popup has had one frame to start.
    ASSERT_TRUE(Game::ShowStep::RateUsShowing);
    Game::ShowStep::OnShow.Invoke();
    EXPECT_FALSE(Game::RatingPopup::ShowingRateUs);
    EXPECT_FALSE(popup->IsInvoking("RateInvoke"));

    // Raises the flag by hand in place of a due cue, then calls RateInvoke directly instead of
    // waiting for its delay. Opening the dialog must lower the flag again.
    Game::RatingPopup::ShowingRateUs = true;
    EXPECT_TRUE(Game::ShowStep::RateUsShowing());
    popup->RateInvoke();
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), 1);
    EXPECT_FALSE(Game::ShowStep::RateUsShowing());

    Game::RatingPopup::ShowingRateUs = true;
    popup->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Game::ShowStep::RateUsShowing()) << "a prompt that will never come";
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), 1);
    Game::GameManager::inst = nullptr;
}

// Builds the gift panel with its claim button, amount text, coin counter and rewarder. Everything
// is wired while the root is inactive; Open() then activates the panel and shows it, and counts in
// ended how often the panel reports that it is done.
class RateUsGiftTest : public ::testing::Test {
protected:
    RateUsGiftTest() {
        PlayerPrefs::DeleteAll();
        PublisherSdk::ResetInstance({}).Initialize();
        GameObject* q = GameObject::Create("Rewarder");
        q->SetActive(false);
        rewarder = q->AddComponent<Rewarder>();
        root = GameObject::Create("RateUsGift");
        root->SetActive(false);
        group = root->AddComponent<ui::CanvasGroup>();
        centre = GameObject::Create("Centre", root->GetTransform());
        GameObject* claimGo = GameObject::Create("Claim", centre->GetTransform());
        claimGo->AddComponent<ui::Image>();
        claim = claimGo->AddComponent<ui::Button>();
        pulse = claimGo->AddComponent<AnimatedButtonViewL>();
        amount = GameObject::Create("Amount", centre->GetTransform())->AddComponent<ui::Text>();
        counter = GameObject::Create("CoinCounter");
        gift = root->AddComponent<GameRateUsRewardUI>();
        gift->CanvasGroup = group;
        gift->m_claimButton = claim;
        gift->m_rewardMoney = amount;
        gift->m_center = centre->GetTransform();
        gift->m_currencyGo = counter;
        gift->rewarder = rewarder;
    }
    ~RateUsGiftTest() override {
        // The switch is static and the preferences are shared, so both are put back for the tests
        // that follow.
        GameRateUsRewardUI::RateUs_Reward_Open = false;
        PlayerPrefs::DeleteAll();
    }
    void Open() {
        root->SetActive(true);
        gift->Show([this] { ++ended; });
    }
    // Adds up the rewards waiting in the queue, so a double payment would read 900 instead of 450.
    int Paid() const {
        int n = 0;
        for (const Reward& r : rewarder->Queue())
            n += r.quantity;
        return n;
    }

    World world;
    Rewarder* rewarder = nullptr;
    GameObject *root = nullptr, *centre = nullptr, *counter = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::Button* claim = nullptr;
    AnimatedButtonViewL* pulse = nullptr;
    ui::Text* amount = nullptr;
    GameRateUsRewardUI* gift = nullptr;
    int ended = 0;
};

TEST_F(RateUsGiftTest, OfferedOnlyWhileSwitchedOnAndNotYetTaken) {
    EXPECT_FALSE(GameRateUsRewardUI::ShouldOffer()) << "off in this game";
    // Two conditions decide the offer: the static switch must be on, and the preference that marks
    // the gift as taken must not be set.
    GameRateUsRewardUI::RateUs_Reward_Open = true;
    EXPECT_TRUE(GameRateUsRewardUI::ShouldOffer());
    PlayerPrefs::SetInt("showRateUsReward", 1);
    EXPECT_FALSE(GameRateUsRewardUI::ShouldOffer());
}

TEST_F(RateUsGiftTest, AClaimPaysOnceThenTheDialogOpensAndThePanelCloses) {
    Open();
    // Leaves the opening animation time to bring the centre to full scale before it is measured
    // and the button is pressed.
    world.RunFor(0.6f);
    EXPECT_EQ(amount->GetText(), "450");
    EXPECT_FALSE(counter->IsActiveSelf()) << "the coin counter hides behind the panel";
    EXPECT_NEAR(centre->GetTransform()->GetLocalScale().x, 1.f, 1e-3f);
    claim->Press();
    // The second press comes with no frame in between, so the first has to block further claims at
    // once, not on the next update.
    claim->Press();
    EXPECT_EQ(Paid(), 450);
    // The gift is marked as taken at the claim itself, before the coins' show has ended, so
    // leaving early does not earn a second one.
    EXPECT_EQ(PlayerPrefs::GetInt("showRateUsReward", 0), 1);
    EXPECT_FALSE(claim->IsInteractable());
    EXPECT_FALSE(pulse->IsEnabled());
    world.RunFor(1.f);
    claim->Press();
    EXPECT_EQ(Paid(), 450) << "a tap during the coins' show does nothing";
    const int dialogs = PublisherSdk::Instance().RateUsCount();
    // One second of the coins' show has already run, so it is subtracted; then come the closing
    // scale and a margin of 0.1 s.
    world.RunFor(GameRateUsRewardUI::kShowCoinsSeconds - 1.f + GameRateUsRewardUI::kScaleSeconds + 0.1f);
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), dialogs + 1);
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_TRUE(counter->IsActiveSelf());
    EXPECT_EQ(ended, 1);
    // Shown again later (a debug path), it starts afresh: the button answers again.
    Open();
    EXPECT_TRUE(claim->IsInteractable());
    EXPECT_TRUE(pulse->IsEnabled());
}

TEST_F(RateUsGiftTest, ThePromptOpensTheGiftPanelFirstWhenOfferedAndHoldsTheStepUntilItEnds) {
    PublisherSdk::ResetInstance({}).Initialize();
    auto* popup = GameObject::Create("Rating")->AddComponent<Game::RatingPopup>();
    popup->rateUsRewardUI = gift;
    // Switched off: the store's dialog at once.
    Game::RatingPopup::ShowingRateUs = true;
    popup->RateInvoke();
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), 1);
    EXPECT_FALSE(Game::RatingPopup::ShowingRateUs);

    GameRateUsRewardUI::RateUs_Reward_Open = true;
    Game::RatingPopup::ShowingRateUs = true;
    popup->RateInvoke();
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), 1) << "the dialog waits for the panel";
    EXPECT_TRUE(Game::RatingPopup::ShowingRateUs);
    // Without the panel, hiding the popup drops the prompt. Here the panel has taken over, so the
    // flag must stay up until the panel ends, or the step would go on beneath it.
    popup->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Game::RatingPopup::ShowingRateUs) << "the panel still holds the step";
    world.RunFor(0.6f);
    claim->Press();
    // Covers the coins' show, the closing scale and a small margin. The panel's end then opens the
    // second dialog and releases the step, although the popup itself is inactive.
    world.RunFor(GameRateUsRewardUI::kShowCoinsSeconds + GameRateUsRewardUI::kScaleSeconds + 0.1f);
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(PublisherSdk::Instance().RateUsCount(), 2);
    EXPECT_FALSE(Game::RatingPopup::ShowingRateUs);
}

}  // namespace
