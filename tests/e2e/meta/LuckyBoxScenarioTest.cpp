// The lucky box on its day, played headless on the shipped content: the first box free, the next after a
// video, the best prize at most once, continue after three boxes; and the menu's coin button for a video.

#include "engine/ui/Text.h"
#include "meta/MiniGameRewardUI.h"
#include "meta/ShopCoinRvButton.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

class LuckyBoxScenario : public meta_test::MetaScenario {
protected:
    ~LuckyBoxScenario() override { MiniGameRewardUI::Luck_MiniGame_Open = false; }
};

TEST_F(LuckyBoxScenario, TheLuckyBoxIsPlayedOnItsDay) {
    Boot(5, 5);
    CloseCalendar();
    MiniGameRewardUI::Luck_MiniGame_Open = true;
    const std::string p = "UI/Screens/LuckyBox/Popup/Panel/";
    std::vector<int> opened;
    auto token = MiniGameRewardUI::OnMiniGameRewardClaimed.Add(
        [&](bool, EMiniGameRewardType, int n) { opened.push_back(n); });
    MiniGameRewardUI::CheckShowDailyRewardPop();
    ASSERT_TRUE(Shown("UI/Screens/LuckyBox/Popup"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MiniGameShowDay", -1), 5);
    // No unlock item in the schedule: the best prize is shown as its coins.
    EXPECT_TRUE(Shown(p + "BestCoin"));
    EXPECT_EQ(Find(p + "BestCoin/Count")->GetComponent<engine::ui::Text>()->GetText(), "x200");
    EXPECT_TRUE(Shown(p + "Box0/UnClaimed/ClaimButton_DONTAPPLY"));
    Screenshot("lucky_box.png", [](const engine::Image& img) { PanelOverDim(img, 0.5f, 0.36f); });

    const int start = Coins();
    Tap(p + "Box0/UnClaimed/ClaimButton_DONTAPPLY");
    EXPECT_TRUE(Shown(p + "Box0/Claimed"));
    EXPECT_TRUE(Shown(p + "Box1/UnClaimed/ClaimRVButton_DONTAPPLY")) << "further boxes cost a video";
    EXPECT_FALSE(Shown(p + "Box1/UnClaimed/ClaimButton_DONTAPPLY"));
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    for (int box = 1; box < 3; ++box) {
        Tap(p + "Box" + std::to_string(box) + "/UnClaimed/ClaimRVButton_DONTAPPLY");
        ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
        ASSERT_TRUE(RunUntil([&] { return Shown(p + "Box" + std::to_string(box) + "/Claimed"); }, 30));
    }
    EXPECT_FALSE(Shown(p + "NoNeed")) << "three boxes open: only continue closes";
    ASSERT_TRUE(RunUntil([&] { return Shown(p + "Continue"); }, 60 * 5));
    ASSERT_TRUE(PaidOut());
    // Three boxes: the best prize (200, the third box at the latest) and two of 25, 40 and 60.
    const int won = Coins() - start;
    EXPECT_TRUE(won == 265 || won == 285 || won == 300) << won;
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
    Tap(p + "Continue");
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
    // The same day does not show it again.
    MiniGameRewardUI::CheckShowDailyRewardPop();
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
    MiniGameRewardUI::OnMiniGameRewardClaimed.Remove(token);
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
