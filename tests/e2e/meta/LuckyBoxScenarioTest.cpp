// The lucky box on its day, played headless on the shipped content: the first box free, the next after a
// video, the best prize at most once (an item through the gift box, or coins once the schedule is done),
// continue after three boxes; and the menu's coin button for a video.

#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"
#include "meta/MiniGameRewardUI.h"
#include "meta/ShopCoinRvButton.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/GiftDistribution.h"

namespace {

const std::string kBoxes = "UI/Screens/LuckyBox/Popup/Panel/";

class LuckyBoxScenario : public meta_test::MetaScenario {
protected:
    // The lucky box that greets the player on its day, behind the calendar.
    void BootOnItsDay() {
        Boot(5, 5);
        CloseCalendar();
        ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup"); }, 60 * 3));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("MiniGameShowDay", -1), 5);
        EXPECT_TRUE(Shown(kBoxes + "Box0/UnClaimed/ClaimButton_DONTAPPLY"));
    }
    // The three boxes, the first free and the others after a video; an item prize comes in the gift box,
    // taken with a tap. Returns how many gifts were taken.
    int OpenThreeBoxes() {
        int gifts = 0;
        engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
        sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
        for (int box = 0; box < 3; ++box) {
            const std::string at = kBoxes + "Box" + std::to_string(box);
            // Found while in view: the boxes go out of view behind the gift box.
            engine::Ref<engine::GameObject> claimed(
                Find(at)->GetTransform()->Find("Claimed")->GetGameObject());
            if (box == 0) {
                Tap(at + "/UnClaimed/ClaimButton_DONTAPPLY");
            } else {
                EXPECT_FALSE(Shown(at + "/UnClaimed/ClaimButton_DONTAPPLY")) << "further boxes cost a video";
                Tap(at + "/UnClaimed/ClaimRVButton_DONTAPPLY");
                EXPECT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
            }
            // Opened, whether the boxes are in view or behind the gift box.
            EXPECT_TRUE(RunUntil([&] { return claimed.Get() && claimed->IsActiveSelf(); }, 30)) << at;
            if (RunUntil([] { return Shown("UI/Screens/GiftBox"); }, 10)) {
                ++gifts;
                EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup")) << "the boxes step aside for the gift box";
                auto* gift = Find("UI/Screens/GiftBox")->GetComponent<GiftDistribution>();
                EXPECT_TRUE(RunUntil([&] { return gift->IsGiftOpened(); }, 60 * 10));
                Tap("UI/Screens/GiftBox");
                EXPECT_TRUE(RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup"); }, 60));
            }
        }
        return gifts;
    }
};

TEST_F(LuckyBoxScenario, TheLuckyBoxIsPlayedOnItsDayAndItsBestPrizeComesInTheGiftBox) {
    BootOnItsDay();
    auto* unlocks = Find("UI/Unlocks")->GetComponent<Game::Unlocks>();
    auto* prize = dynamic_cast<ScriptableItem*>(unlocks->GetCurrentUnlockItem());
    ASSERT_NE(prize, nullptr) << "the schedule has an item at level 5";
    const int index = unlocks->CurrentUnlockIndex();
    EXPECT_TRUE(Shown(kBoxes + "BestItem"));
    EXPECT_FALSE(Shown(kBoxes + "BestCoin"));
    Screenshot("lucky_box.png", [](const engine::Image& img) { PanelOverDim(img, 0.5f, 0.36f); });

    std::vector<int> opened;
    auto token = MiniGameRewardUI::OnMiniGameRewardClaimed.Add(
        [&](bool, EMiniGameRewardType, int n) { opened.push_back(n); });
    ASSERT_TRUE(PaidOut());
    const int start = Coins();
    // The last box wins the best prize when the others did not, and it is won only once.
    EXPECT_EQ(OpenThreeBoxes(), 1);
    EXPECT_FALSE(Shown(kBoxes + "NoNeed")) << "three boxes open: only continue closes";
    ASSERT_TRUE(RunUntil([] { return Shown(kBoxes + "Continue"); }, 60 * 5));
    ASSERT_TRUE(PaidOut());
    const int won = Coins() - start;
    EXPECT_TRUE(won == 65 || won == 85 || won == 100) << "two of 25, 40 and 60: " << won;
    EXPECT_EQ(unlocks->CurrentUnlockIndex(), index + 1);
    EXPECT_NE(engine::PlayerPrefs::GetInt(prize->GetShortName(), UnlockManager::itemLockedSaveValue),
              UnlockManager::itemLockedSaveValue)
        << "the prize is the player's";
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
    MiniGameRewardUI::OnMiniGameRewardClaimed.Remove(token);
    Tap(kBoxes + "Continue");
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
    // The same day does not show it again.
    MiniGameRewardUI::CheckShowDailyRewardPop();
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
}

TEST_F(LuckyBoxScenario, WithTheScheduleDoneTheBestPrizeIsItsCoins) {
    engine::PlayerPrefs::SetInt(Game::Unlocks::kIndexKey, 1000);
    BootOnItsDay();
    EXPECT_TRUE(Shown(kBoxes + "BestCoin"));
    EXPECT_EQ(Find(kBoxes + "BestCoin/Count")->GetComponent<engine::ui::Text>()->GetText(), "x200");
    ASSERT_TRUE(PaidOut());
    const int start = Coins();
    EXPECT_EQ(OpenThreeBoxes(), 0);
    ASSERT_TRUE(RunUntil([] { return Shown(kBoxes + "Continue"); }, 60 * 5));
    ASSERT_TRUE(PaidOut());
    // The best prize (200) and two of 25, 40 and 60.
    const int won = Coins() - start;
    EXPECT_TRUE(won == 265 || won == 285 || won == 300) << won;
}

TEST_F(LuckyBoxScenario, TheCoinButtonPaysItsDaysAmountForAVideo) {
    Boot(7, 7);
    CloseCalendar();
    ASSERT_TRUE(Shown("UI/Screens/Menu/Meta/Coins"));
    EXPECT_EQ(Find("UI/Screens/Menu/Meta/Coins/Label")->GetComponent<engine::ui::Text>()->GetText(), "20");
    ASSERT_TRUE(PaidOut());
    const int before = Coins();
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap("UI/Screens/Menu/Meta/Coins");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(Coins() - before, 20);
}

TEST(ShopCoinAmount, GrowsWithTheDaysAndNeverOverflows) {
    struct Case {
        int day, want;
    } cases[] = {{0, 15},   {4, 15},   {5, 20},   {7, 20},    {10, 40},       {15, 80},
                 {20, 160}, {25, 320}, {37, 320}, {140, 320}, {1 << 30, 320}, {-3, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopCoinRvButton::AmountForDay(c.day), c.want) << c.day;
    EXPECT_EQ(ShopCoinRvButton::ConvertValueToString(320), "320");
    EXPECT_EQ(ShopCoinRvButton::ConvertValueToString(1500), "1.5k");
    EXPECT_EQ(ShopCoinRvButton::ConvertValueToString(2000), "2k");
    EXPECT_EQ(ShopCoinRvButton::ConvertValueToString(2500000), "2.5M");
    EXPECT_EQ(ShopCoinRvButton::ConvertValueToString(3000000), "3M");
}

}  // namespace
