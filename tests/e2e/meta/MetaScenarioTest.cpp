// The features that bring a player back, played headless on the shipped content through taps: the daily
// calendar over seven days of a moved clock, offline earnings for time away, and saves that survive a
// damaged store.

#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"
#include "meta/DailyRewardUI.h"
#include "meta/OfflineEarningsUI.h"
#include "meta/StoredTime.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/GiftDistribution.h"

namespace {

using meta_test::MetaScenario;

constexpr const char* kCalendar = "UI/Screens/DailyReward/Calendar";
constexpr const char* kClaim = "UI/Screens/DailyReward/Calendar/Panel/ClaimButton";
constexpr const char* kClaimRv = "UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY";
constexpr const char* kLater = "UI/Screens/DailyReward/Calendar/Panel/ClaimButton/NoNeedButton";
constexpr const char* kLaterRv = "UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY/NoNeedButton";
constexpr const char* kDailyButton = "UI/Screens/Menu/Meta/Daily";
constexpr const char* kOffline = "UI/Screens/OfflineEarnings/Popup";
constexpr const char* kCollect = "UI/Screens/OfflineEarnings/Popup/Panel/Collect";

std::string TextOf(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

class DailyScenario : public MetaScenario {};

TEST_F(DailyScenario, SevenDaysClaimedByTheClockAndAClockSetBackGrantsNothing) {
    Boot(1, 1);
    int claimed = 0;
    std::vector<int> weekDays;
    int videoClaims = 0;
    auto token = DailyRewardUI::OnDailyRewardClaimed.Add([&](int day, bool free, int) {
        weekDays.push_back(day);
        videoClaims += free ? 0 : 1;
    });
    // A returning player with nothing stored: the calendar opens by itself with the free claim.
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    EXPECT_TRUE(Shown(kClaim));
    EXPECT_FALSE(Shown(kClaimRv));
    EXPECT_EQ(TextOf(std::string(kCalendar) + "/Panel/Day1/CountText"), "x50");
    Screenshot("daily_calendar.png", [](const engine::Image& img) {
        PanelOverDim(img, 0.18f, 0.6f);
        // The green claim button near the panel's foot.
        const meta_test::Pixel claim = At(img, 0.5f, 0.667f);
        EXPECT_GT(claim.g, claim.r + 40);
    });

    // Box days hand over the schedule's next item through the gift box, or pay coins once it is done.
    const int coinDays[7] = {50, 75, 0, 100, 125, 0, 0};
    const int boxCoins[7] = {0, 0, 150, 0, 0, 150, 300};
    auto* unlocks = Find("UI/Unlocks")->GetComponent<Game::Unlocks>();
    ASSERT_NE(unlocks->GetCurrentUnlockItem(), nullptr) << "the first box day has an item to give";
    int paid = 0, gifts = 0;
    for (int day = 0; day < 7; ++day) {
        if (day > 0) {
            // The next morning the menu's daily button shows its badge; a tap opens the free claim.
            PassHours(24);
            DailyRewardUI::CheckShowDailyRewardPop();
            Frame();
            ASSERT_TRUE(Shown(kCalendar)) << "day " << day;
        }
        ASSERT_TRUE(Shown(kClaim)) << "day " << day;
        const int before = Coins();
        const int index = unlocks->CurrentUnlockIndex();
        auto* item = dynamic_cast<ScriptableItem*>(unlocks->GetCurrentUnlockItem());
        const bool gift = boxCoins[day] > 0 && item;
        Tap(kClaim);
        ++claimed;
        if (gift) {
            ++gifts;
            ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/GiftBox"); }, 30)) << "day " << day;
            EXPECT_FALSE(Shown(kCalendar)) << "the calendar steps aside for the gift box";
            auto* box = Find("UI/Screens/GiftBox")->GetComponent<GiftDistribution>();
            ASSERT_TRUE(RunUntil([&] { return box->IsGiftOpened(); }, 60 * 10));
            Tap("UI/Screens/GiftBox");
            ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60)) << "back to the calendar";
            EXPECT_EQ(unlocks->CurrentUnlockIndex(), index + 1);
            EXPECT_NE(engine::PlayerPrefs::GetInt(item->GetShortName(), UnlockManager::itemLockedSaveValue),
                      UnlockManager::itemLockedSaveValue);
        }
        ASSERT_TRUE(PaidOut());
        const int expected = coinDays[day] + (gift ? 0 : boxCoins[day]);
        EXPECT_EQ(Coins() - before, expected) << "day " << day;
        paid += expected;
        EXPECT_EQ(DailyRewardUI::CurrentDay(), claimed);
        // Claimed: only the video claim is left until tomorrow.
        EXPECT_FALSE(Shown(kClaim));
        EXPECT_TRUE(Shown(kClaimRv));
        Tap(kLaterRv);
        EXPECT_FALSE(Shown(kCalendar));
        EXPECT_TRUE(Shown(kDailyButton));
        EXPECT_FALSE(Shown(std::string(kDailyButton) + "/Badge"));

        if (day == 3) {
            // The device clock set back three days: no free claim, nothing opens by itself.
            PassHours(-72);
            DailyRewardUI::CheckShowDailyRewardPop();
            Frame();
            EXPECT_FALSE(Shown(kCalendar));
            Tap(kDailyButton);
            EXPECT_TRUE(Shown(kCalendar));
            EXPECT_FALSE(Shown(kClaim));
            EXPECT_TRUE(Shown(kClaimRv));
            Tap(kLaterRv);
            EXPECT_EQ(DailyRewardUI::CurrentDay(), claimed);
            PassHours(72);
        }
    }
    EXPECT_EQ(weekDays, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(videoClaims, 0) << "a free claim was reported as a video one";
    // An eighth claim starts the week again at day 1.
    PassHours(24);
    DailyRewardUI::CheckShowDailyRewardPop();
    Frame();
    ASSERT_TRUE(Shown(kClaim));
    EXPECT_TRUE(Shown(std::string(kCalendar) + "/Panel/Day1/CurrentImage"));
    EXPECT_FALSE(Shown(std::string(kCalendar) + "/Panel/Day1/Claimed"));
    EXPECT_EQ(engine::PublisherSdk::Instance().RateUsCount(), 1) << "rate-us only on the first free claim";
    EXPECT_GE(Coins(), paid);
    EXPECT_GE(gifts, 1);
    DailyRewardUI::OnDailyRewardClaimed.Remove(token);
}

TEST_F(DailyScenario, BeforeTwentyFourHoursOnlyTheVideoClaimsAndItPaysAtOnce) {
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    Tap(kClaim);
    ASSERT_TRUE(PaidOut());
    PassHours(23.98);
    // The calendar does not open by itself; the menu button does.
    DailyRewardUI::CheckShowDailyRewardPop();
    Frame();
    Tap(kLaterRv);
    Tap(kDailyButton);
    ASSERT_TRUE(Shown(kClaimRv));
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Failed;
    Tap(kClaimRv);
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    Frame();
    EXPECT_EQ(DailyRewardUI::CurrentDay(), 1) << "a failed video claimed";
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    const int before = Coins();
    Tap(kClaimRv);
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(DailyRewardUI::CurrentDay(), 2);
    EXPECT_EQ(Coins() - before, 75);
    EXPECT_EQ(engine::PublisherSdk::Instance().RateUsCount(), 1) << "rate-us on a video claim";
}

// A store that kept the claim of half a day ago but lost when the calendar was shown.
TEST_F(DailyScenario, AClaimWithinTheDayKeepsTheCalendarShutWhateverWasShown) {
    StoredTime::Write(DailyRewardUI::kClaimTimeKey, StoredTime::NowTicks() - StoredTime::kTicksPerDay / 2);
    Boot(1, 1);
    Seconds(3.f);
    EXPECT_FALSE(Shown(kCalendar));
    EXPECT_TRUE(Shown(kDailyButton));
    EXPECT_FALSE(Shown(std::string(kDailyButton) + "/Badge"));
}

TEST_F(DailyScenario, FirstDayOfPlayShowsNeitherCalendarNorButton) {
    Boot(1, 0);
    Frames(30);
    EXPECT_FALSE(Shown(kCalendar));
    EXPECT_FALSE(Shown(kDailyButton));
}

// Stored dates that are not dates, and a store file that is not a database: one logged error each, and
// the player may claim as if nothing had been stored.
TEST_F(DailyScenario, GarbledDatesAndADamagedStoreFallBackToNotClaimedYet) {
    for (const char* side : {"prefs.db-wal", "prefs.db-shm"})
        std::filesystem::remove(dataDir_ / side);
    {
        std::ofstream f(dataDir_ / "prefs.db", std::ios::binary | std::ios::trunc);
        f << "this is not a database, it was cut short by a crash";
    }
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetString(DailyRewardUI::kClaimTimeKey, "yesterday-ish");
    engine::PlayerPrefs::SetString(DailyRewardUI::kShownTimeKey, "99999999999999999999999");
    engine::PlayerPrefs::SetString(OfflineEarningsUI::timeKey, "-");
    engine::Log::Capture log;
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    EXPECT_TRUE(Shown(kClaim));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "DailyRewardClaimTime is not a date"));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "focusTime is not a date"));
    EXPECT_FALSE(Shown(kOffline));
    Tap(kClaim);
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(DailyRewardUI::CurrentDay(), 1);
    // Rewritten in the sound form.
    EXPECT_TRUE(StoredTime::Read(DailyRewardUI::kClaimTimeKey).has_value());
}

// A box day shows its box while the unlock schedule has an item for it, and the replacement's coins once
// the schedule is done. A box kind once paid in coins (an earlier, shorter schedule) shows as a box again
// on the calendar once a box of that kind hands over an item.
TEST_F(DailyScenario, BoxDaysShowTheBoxWhileTheScheduleLastsAndTheirCoinsAfter) {
    engine::PlayerPrefs::SetInt("DailyReward_Day", 2);
    engine::PlayerPrefs::SetInt("Surprise_Box_Small", 0);
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    // Closed without a claim it stays shut for the day; the daily button's badge says a claim waits.
    Tap(kLater);
    EXPECT_FALSE(Shown(kCalendar));
    EXPECT_TRUE(Shown(std::string(kDailyButton) + "/Badge"));
    Tap(kDailyButton);
    ASSERT_TRUE(Shown(kCalendar));
    const std::string panel = std::string(kCalendar) + "/Panel/";
    auto looksLikeBox = [&](int day) {
        const std::string d = panel + "Day" + std::to_string(day);
        EXPECT_NE(Shown(d + "/BoxReward"), Shown(d + "/CurrencyReward")) << "day " << day << ": one look";
        return Shown(d + "/BoxReward");
    };
    auto* unlocks = Find("UI/Unlocks")->GetComponent<Game::Unlocks>();
    ASSERT_NE(unlocks->GetCurrentUnlockItem(), nullptr);
    EXPECT_TRUE(looksLikeBox(3)) << "today's box has an item to give";
    EXPECT_TRUE(Shown(panel + "Day3/Image_Light"));
    EXPECT_EQ(TextOf(panel + "Day3/CountText"), "x1");
    EXPECT_FALSE(looksLikeBox(1)) << "a claimed coin day";
    EXPECT_TRUE(looksLikeBox(6));
    EXPECT_TRUE(looksLikeBox(7));

    Tap(kClaim);
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/GiftBox"); }, 30));
    auto* box = Find("UI/Screens/GiftBox")->GetComponent<GiftDistribution>();
    ASSERT_TRUE(RunUntil([&] { return box->IsGiftOpened(); }, 60 * 10));
    Tap("UI/Screens/GiftBox");
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60));
    EXPECT_TRUE(looksLikeBox(3)) << "the claimed box day still shows the box it gave";

    // The rest of the schedule given out: box days to come pay coins, and say how many.
    for (int guard = 0; guard < 100 && unlocks->GetCurrentUnlockItem(); ++guard)
        unlocks->SetCurrentUnlockIndex();
    ASSERT_EQ(unlocks->GetCurrentUnlockItem(), nullptr);
    Tap(kLaterRv);
    Tap(kDailyButton);
    ASSERT_TRUE(Shown(kCalendar));
    EXPECT_FALSE(looksLikeBox(6));
    EXPECT_EQ(TextOf(panel + "Day6/CountText"), "x150");
    EXPECT_FALSE(looksLikeBox(7));
    EXPECT_EQ(TextOf(panel + "Day7/CountText"), "x300");
    EXPECT_TRUE(looksLikeBox(3)) << "a box already given stays a box";
    EXPECT_EQ(TextOf(panel + "Day4/CountText"), "x100") << "coin days keep their own coins";

    // Two mornings on, the next small box pays its coins: its kind now counts as paid in coins.
    Tap(kLaterRv);
    for (int day = 4; day <= 6; ++day) {
        PassHours(24);
        DailyRewardUI::CheckShowDailyRewardPop();
        Frame();
        ASSERT_TRUE(Shown(kClaim)) << "day " << day;
        ASSERT_TRUE(PaidOut());
        const int before = Coins();
        Tap(kClaim);
        ASSERT_TRUE(PaidOut());
        EXPECT_EQ(Coins() - before, day == 6 ? 150 : 25 * day) << "day " << day;
        if (day < 6) Tap(kLaterRv);
    }
    EXPECT_FALSE(Shown("UI/Screens/GiftBox"));
    EXPECT_TRUE(Shown(panel + "Day6/Claimed")) << "the calendar did not refresh after the coins";
    EXPECT_TRUE(Shown(panel + "Day7/CurrentImage"));
    EXPECT_FALSE(looksLikeBox(6));
    EXPECT_FALSE(looksLikeBox(3)) << "past boxes of a kind last paid in coins show coins";
}

class OfflineScenario : public MetaScenario {
protected:
    // The game closed and started again on the same store, the clock going on.
    void Relaunch() {
        engine::PlayerPrefs::Save();
        world_.reset();
        engine::PlayerPrefs::Reload();
        engine::WorldOptions o;
        o.utcClock = [this] { return utcNow_; };
        world_ = std::make_unique<engine::World>(o);
    }
};

TEST_F(OfflineScenario, ClosingTheGameKeepsItsTimeAndTheNextLaunchPaysForTheTimeAway) {
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    Tap(kLater);
    // First start ever: nothing stored until the game goes away.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(OfflineEarningsUI::timeKey));
    Relaunch();
    EXPECT_TRUE(StoredTime::Read(OfflineEarningsUI::timeKey).has_value()) << "closing kept no time";
    PassHours(2);
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kOffline); }, 60 * 2));
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Amount/Text"), "+20");
}

TEST_F(OfflineScenario, TwoHoursAwayPayTheHourlyRateAndThreeDaysAreCapped) {
    Boot(1, 1);
    OfflineEarningsUI* offline = engine::FindObjectOfType<OfflineEarningsUI>();
    ASSERT_NE(offline, nullptr);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    Tap(kLater);
    EXPECT_FALSE(Shown(kCalendar));
    // First start ever: nothing to pay; the time is written when the game loses focus.
    EXPECT_FALSE(Shown(kOffline));
    world_->SetApplicationFocus(false);
    PassHours(2);
    world_->SetApplicationFocus(true);
    ASSERT_TRUE(RunUntil([] { return Shown(kOffline); }, 60 * 2));
    EXPECT_FALSE(Shown(kCalendar)) << "the calendar opened again within a day";
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Amount/Text"), "+20");  // 10 coins an hour
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Description"),
              "You were away for 2 hours.\nYour studio kept working!");
    Screenshot("offline_earnings.png", [](const engine::Image& img) {
        PanelOverDim(img, 0.5f, 0.31f);
        const meta_test::Pixel coin = At(img, 0.5f, 0.39f);
        EXPECT_GT(coin.r, coin.b + 80) << "no gold coin";
    });
    int before = Coins();
    Tap(kCollect);
    Tap(kCollect);  // a second tap pays nothing more
    ASSERT_TRUE(PaidOut());
    Seconds(1.f);
    EXPECT_EQ(Coins() - before, 20);
    EXPECT_FALSE(Shown(kOffline));

    // Exactly an hour is told in hours, not as sixty minutes.
    world_->SetApplicationFocus(false);
    PassHours(1);
    world_->SetApplicationFocus(true);
    ASSERT_TRUE(RunUntil([] { return Shown(kOffline); }, 60 * 2));
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Description"),
              "You were away for 1 hours.\nYour studio kept working!");
    Tap(kCollect);
    ASSERT_TRUE(PaidOut());
    Seconds(1.f);

    // Three days away are capped; two returns before collecting add up under the first one's time.
    world_->SetApplicationFocus(false);
    PassHours(72);
    world_->SetApplicationFocus(true);
    world_->SetApplicationFocus(false);
    PassHours(0.5);
    world_->SetApplicationFocus(true);
    ASSERT_TRUE(RunUntil([] { return Shown(kOffline); }, 60 * 2));
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Amount/Text"), "+105");
    EXPECT_EQ(TextOf(std::string(kOffline) + "/Panel/Description"),
              "You were away for 72 hours.\nYour studio kept working!");
    before = Coins();
    Tap(kCollect);
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(Coins() - before, 105);

    // Under a minute away, or the clock set back: nothing.
    world_->SetApplicationFocus(false);
    PassHours(59.0 / 3600.0);
    world_->SetApplicationFocus(true);
    world_->SetApplicationFocus(false);
    PassHours(-10);
    world_->SetApplicationFocus(true);
    Seconds(1.f);
    EXPECT_FALSE(Shown(kOffline));
}

TEST_F(OfflineScenario, TimeWatchingAnAdvertIsNotTimeAway) {
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown(kCalendar); }, 60 * 3));
    Tap(kLater);
    world_->SetApplicationFocus(false);
    world_->SetApplicationFocus(true);
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.ShowInterstitial("test", [] {});
    ASSERT_TRUE(sdk.IsAdvertShowing());
    world_->SetApplicationFocus(false);
    PassHours(2);
    world_->SetApplicationFocus(true);
    Seconds(1.f);
    EXPECT_FALSE(Shown(kOffline));
}

// Amounts by rate and time: single-precision product, halves to even, capped.
TEST(OfflineAmount, RoundsHalvesToEvenAndCaps) {
    struct Case {
        float rate, hours;
        int cap, want;
    } cases[] = {{10, 1.5f, 100, 15},   {5, 0.5f, 100, 2}, {5, 1.5f, 100, 8}, {50, 72, 100, 100},
                 {10, 1e30f, 100, 100}, {0, 5, 100, 0},    {10, -3, 100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OfflineEarningsUI::Amount(c.rate, c.hours, c.cap), c.want) << c.rate << " x " << c.hours;
}

}  // namespace
