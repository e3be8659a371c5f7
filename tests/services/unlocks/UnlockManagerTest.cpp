// Unlock states, day and level unlocks, prices and purchases, the idle-tutorial shift, and the mends:
// ids lower-cased before anything is saved, a lock that cannot take effect refused, a damaged install
// date, remote indices and multipliers out of range.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/DateTime.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "services/unlocks/LockWidget.h"
#include "services/unlocks/NewDecorationUnlockData.h"
#include "services/unlocks/PricingWidget.h"
#include "services/unlocks/Unlocks.h"
#include "tests/services/EconomyWorld.h"

namespace {

using economy_unit::Entry;
using UT = UnlockManager::UnlockType;

// Runs the unlock manager, its lock and price widgets, the gift schedule and the decoration price
// templates against a simulated world. Most tests build a manager from a short list of entries,
// move the clock or pass in a level, then compare the state it reports with the value saved on
// disk. Saved preferences and the tutorial switch have to be set before the manager is built,
// because it reads them while it builds its list. The list index and the price multiplier are
// static and are read at each call, so they can change afterwards.
class Unlocking : public economy_unit::EconomyWorld {
protected:
    // Seconds since the epoch of a UTC date and time.
    static double Utc(int y, int mo, int d, int h, int mi) {
        // The result is the distance between two parsed dates, so 1970-01-02 00:00 gives 86400.
        // The arguments must form a real date, because the parse result is dereferenced at once.
        const engine::DateTime epoch(engine::DateTime::ParseIso("1970-01-01T00:00:00Z")->Ticks());
        // A four-digit year gives 20 characters plus the terminator, which leaves room to spare.
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:00Z", y, mo, d, h, mi);
        return engine::DateTime::ParseIso(iso)->TotalSecondsSince(epoch);
    }
};

// The times lie around midnight to tell calendar days from periods of 24 hours. From the 10th at
// 23:59 to the 12th at 00:01 only one full 24 hours pass, yet two dates have begun, and the entry
// of value 1 opens on the second.
TEST_F(Unlocking, DayEntriesCountCalendarDaysSinceInstall) {
    utcNow_ = Utc(2026, 3, 10, 23, 59);
    UnlockManager* m = Unlocks({Entry("brush_day", 1, Currency::Coin, 0, true)});
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("install"));
    utcNow_ = Utc(2026, 3, 11, 0, 1);  // one calendar day later, two minutes of real time
    // Level -1 reaches no level entry, so the call can only unlock by days.
    m->CheckForAutomaticUnlocks(-1);
    EXPECT_EQ(m->GetUnlockType("brush_day", UT::LockedUntilMet), UT::UnlockOn2);
    utcNow_ = Utc(2026, 3, 12, 0, 1);
    m->CheckForAutomaticUnlocks(-1);
    EXPECT_EQ(m->GetUnlockType("brush_day", UT::LockedUntilMet), UT::Unlocked);
    EXPECT_EQ(Disk("brush_day"), UnlockManager::itemUnlockedSaveValue);
}

TEST_F(Unlocking, AFirstRunSavesItsInstallDateAndRegainedFocusChecksTheDays) {
    // The capture has to exist before the manager is built, since the duplicate is reported during
    // the build.
    engine::Log::Capture log;
    UnlockManager* m =
        Unlocks({Entry("day_tool", 1, Currency::Coin, 0, true), Entry("Twice", 0), Entry("twice", 0)});
    EXPECT_NE(Disk("install", 0), -2);
    // A second store opened on the same file shows what was really written, not what the running
    // preferences hold in memory.
    engine::KeyValueStore disk(engine::Paths::Combine(dir_.string(), "prefs.db"));
    EXPECT_NE(disk.GetString("install", ""), "") << "the install date is on disk";
    // "Twice" and "twice" become the same id once lower-cased, so the second one is reported, and
    // only once.
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
    EXPECT_TRUE(log.Contains("Unlock: twice is duplicated"));
    utcNow_ += 2 * 86400.0;
    // Nothing calls the check directly here: losing and regaining focus, followed by one frame,
    // must be enough to notice the two days that passed.
    world().SetApplicationFocus(false);
    world().SetApplicationFocus(true);
    Frames(1);
    EXPECT_EQ(m->GetUnlockType("day_tool", UT::LockedUntilMet), UT::Unlocked);
    // An empty id is refused by both calls, whatever the flags say.
    EXPECT_FALSE(m->PurchaseNow("", true, true));
    EXPECT_FALSE(m->UnlockNow("", true, true, true));
}

TEST_F(Unlocking, LevelEntriesUnlockAtTheirLevelAndLater) {
    UnlockManager* m = Unlocks({Entry("tool_5", 5)});
    // No level at all and the level just below the entry's 5 must both leave it closed.
    for (int level : {-1, 4}) {
        m->CheckForAutomaticUnlocks(level);
        EXPECT_NE(m->GetUnlockType("tool_5", UT::LockedUntilMet), UT::Unlocked) << level;
    }
    m->CheckForAutomaticUnlocks(5);
    EXPECT_EQ(m->GetUnlockType("tool_5", UT::LockedUntilMet), UT::Unlocked);
    EXPECT_TRUE(m->isNewUnlock("tool_5"));
}

// The number after the id sets the starting state: 0 is open from the start, -1 stays locked until
// something unlocks it. Price is a separate matter, so "paid" is unlocked and still not purchased.
TEST_F(Unlocking, StatesPricesAndPurchases) {
    UnlockManager* m = Unlocks(
        {Entry("paid", 0, Currency::Coin, 30), Entry("free", 0), Entry("gift", -1, Currency::Coin, 9)});
    // Always unlocked, not purchased until paid; unlocking it changes nothing.
    EXPECT_EQ(m->GetUnlockType("paid", UT::LockedUntilMet), UT::Unlocked);
    EXPECT_FALSE(m->isPurchased("paid"));
    EXPECT_FALSE(m->UnlockNow("paid", true, false, false));
    // An id nobody lists: locked until unlocked, then free.
    EXPECT_EQ(m->GetUnlockType("nobody", UT::LockedUntilMet), UT::LockedUntilMet);
    EXPECT_TRUE(m->UnlockNow("nobody", true, false, true));
    EXPECT_EQ(m->GetUnlockType("nobody", UT::LockedUntilMet), UT::Unlocked);
    // With no price listed, there is nothing left to pay once the id is unlocked.
    EXPECT_TRUE(m->isPurchased("nobody"));
    // A free entry counts as purchased: buying it again is refused and said.
    engine::Log::Capture log;
    EXPECT_FALSE(m->PurchaseNow("free", true, true));
    EXPECT_TRUE(log.Contains("Item: free is purchased already, cannot purchase again"));
    // A locked entry cannot be bought; once unlocked it can, once.
    EXPECT_FALSE(m->PurchaseNow("gift", true, true));
    EXPECT_TRUE(log.Contains("Item: gift is locked, cannot purchase"));
    EXPECT_TRUE(m->UnlockNow("gift", true, false, false));
    EXPECT_TRUE(m->PurchaseNow("gift", true, true));
    EXPECT_EQ(Disk("gift"), UnlockManager::itemPurchasedSaveValue);
    // This call and the one below differ only in the third argument. With false the item falls
    // back to unlocked and can be bought again; with true it loses the unlock as well.
    EXPECT_TRUE(m->UnpurchaseNow("gift", true, false, true));
    EXPECT_EQ(Disk("gift"), UnlockManager::itemUnlockedSaveValue);
    EXPECT_TRUE(m->PurchaseNow("gift", true, false));
    EXPECT_TRUE(m->UnpurchaseNow("gift", true, true, true));
    EXPECT_EQ(m->GetUnlockType("gift", UT::LockedUntilMet), UT::LockedUntilMet);
    // The price comes from the list and survives all the state changes above; an unlisted id costs
    // 0.
    EXPECT_EQ(m->GetPricing("gift").amount, 9);
    EXPECT_EQ(m->GetPricing("nobody").amount, 0);
}

// The event must fire once for three attempts. An entry of value 0 is open by definition, so a
// saved lock could not close it, and an entry that is still locked has nothing to lose.
TEST_F(Unlocking, LockingReportsOnlyALockThatTakesEffect) {
    UnlockManager* m = Unlocks({Entry("always", 0, Currency::Coin, 30), Entry("gift", -1)});
    std::vector<std::string> locked;
    auto token = UnlockManager::OnLocked.Add([&](std::string id) { locked.push_back(id); });
    EXPECT_FALSE(m->LockNow("always", true, true));
    EXPECT_EQ(m->GetUnlockType("always", UT::LockedUntilMet), UT::Unlocked);
    EXPECT_FALSE(m->LockNow("gift", true, true));  // not unlocked yet
    m->UnlockNow("gift", true, false, true);
    EXPECT_TRUE(m->LockNow("gift", true, true));
    EXPECT_EQ(m->GetUnlockType("gift", UT::LockedUntilMet), UT::LockedUntilMet);
    // Locking also drops the "new" mark, so a closed item does not keep its tag.
    EXPECT_FALSE(m->isNewUnlock("gift"));
    EXPECT_EQ(locked, std::vector<std::string>{"gift"});
    // The event is static and the handler writes to a local vector, so it must be removed before
    // the vector goes out of scope.
    UnlockManager::OnLocked.Remove(token);
}

TEST_F(Unlocking, MixedCaseIdsAreSavedUnderTheirLowerCaseKey) {
    // Zero ticks is the earliest date there is, so the day entry is long overdue. The saved day of
    // 7 likewise lies past the 3 of "Brush_Gold", and both unlock while the manager is built, with
    // no separate check.
    engine::PlayerPrefs::SetString("install",
                                   std::to_string(engine::DateTime(0, engine::DateTimeKind::Utc).ToBinary()));
    engine::PlayerPrefs::SetInt("day", 7);
    UnlockManager* m = Unlocks({Entry("Brush_Gold", 3), Entry("Old_Day", 1, Currency::Coin, 0, true)});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("brush_gold", 0), UnlockManager::itemUnlockedSaveValue);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("old_day", 0), UnlockManager::itemUnlockedSaveValue);
    // A key in the listed spelling would be a second record of the same item, which lookups by the
    // lower-case id would miss.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Brush_Gold"));
    EXPECT_EQ(m->GetUnlockType("brush_gold", UT::LockedUntilMet), UT::Unlocked);
}

TEST_F(Unlocking, TheDayThreeTutorialMovesTimedSkillLevelsButNeverBelowAlways) {
    // The switch must be on before the manager is built, because the shift is applied to the list
    // at that point.
    ABTest3_0_0::_300tutorial_day3 = 1;
    UnlockManager* m =
        Unlocks({Entry("shop_2", 14, Currency::Coin, 50), Entry("canon_3", 5, Currency::Coin, 10),
                 Entry("offlinegains_4", -1, Currency::Coin, 10), Entry("brush", 14)});
    const auto& list = m->GetUnlocks();
    // The shift takes "shop_2" from 14 down to UnlockOn3 and makes it free. The same shift would
    // carry the 5 of "canon_3" below zero, so it stops at Unlocked. The -1 of "offlinegains_4" is
    // not a time and stays as it is.
    EXPECT_EQ(list[0].unlockType, UT::UnlockOn3);
    EXPECT_EQ(list[0].pricing.currency, Currency::free);
    EXPECT_EQ(list[0].pricing.amount, 0);
    EXPECT_EQ(list[1].unlockType, UT::Unlocked) << "a timed level pushed below -1 would stay locked for good";
    EXPECT_EQ(list[2].unlockType, UT::LockedUntilMet);
    EXPECT_EQ(static_cast<int>(list[3].unlockType), 14);  // not a skill
}

TEST_F(Unlocking, ADamagedInstallDateStartsTheCountAgain) {
    // The bad text is stored first so that the manager meets it while starting. It then counts
    // from the current time, and two days later the entry of value 1 is due as on a fresh install.
    engine::PlayerPrefs::SetString("install", "not a date");
    engine::Log::Capture log;
    UnlockManager* m = Unlocks({Entry("day_tool", 1, Currency::Coin, 0, true)});
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "cannot read the install date"));
    utcNow_ += 2 * 86400.0;
    m->CheckForAutomaticUnlocks(-1);
    EXPECT_EQ(m->GetUnlockType("day_tool", UT::LockedUntilMet), UT::Unlocked);
}

TEST_F(Unlocking, RemoteIndicesAndMultipliersOutOfRangeAreSafe) {
    UnlockManager* m = Unlocks({Entry("x", 0, Currency::Coin, 30)});
    // The index is static and is changed after the build. With three lists, both -1 and 5 must
    // land on index 2, whereas the plain C++ remainder of -1 by 3 is -1 and would read outside the
    // lists.
    UnlockManager::UnlocksIndex = -1;  // wraps to the last list
    EXPECT_EQ(m->GetUnlocks().size(), 1u);
    UnlockManager::UnlocksIndex = 5;  // 5 mod 3
    EXPECT_EQ(m->GetUnlocks().size(), 1u);
    // A multiplier below 1 counts as 1: 0 and -3 leave the price at 30, while 2 doubles it to 60.
    const std::pair<int, int> mult[] = {{1, 30}, {2, 60}, {0, 30}, {-3, 30}};
    for (const auto& [k, cost] : mult) {
        UnlockManager::PriceMultiplier = k;
        EXPECT_EQ(UnlockManager::CoinCost(30), cost) << k;
    }
}

TEST_F(Unlocking, NewTagsAreForgottenAfterTheirDelay) {
    UnlockManager* m = Unlocks({Entry("t", 1)});
    m->CheckForAutomaticUnlocks(1);
    EXPECT_TRUE(m->isNewUnlock("t"));
    m->SetNewUnlock("t", false);
    EXPECT_FALSE(m->isNewUnlock("t"));
    // The tag is set again by hand, 61 seconds of game time pass, and the check that follows must
    // leave it gone. Level -1 keeps that check from unlocking anything by level.
    m->SetNewUnlock("t", true);
    world().RunFor(61.f, 0.25f);
    m->CheckForAutomaticUnlocks(-1);
    EXPECT_FALSE(m->isNewUnlock("t"));
    // Items without a set time sort behind all timed ones, which sort by their number.
    EXPECT_EQ(UnlockManager::SortByUnlock(UT::LockedUntilMet), INT_MAX);
    EXPECT_EQ(UnlockManager::SortByUnlock(UT::UnlockOn3), 2);
}

TEST_F(Unlocking, CaptionsAndBadgesFollowTheState) {
    engine::GameObject* tm = engine::GameObject::Create("Text");
    // The captions come from the text manager, so it has to exist before one is asked for.
    tm->AddComponent<Brae::Txt::TextManager>();
    UnlockManager* m = Unlocks({Entry("later", 2, Currency::Coin, 30), Entry("paid", 0, Currency::Coin, 30),
                                Entry("video", 0, Currency::RewardedVideo, 1)});
    // Stored values count from 0 and captions from 1: the "later" entry has value 2, which is
    // UnlockOn3, and reads "LEVEL 3". The flag picks the wording for days or levels.
    EXPECT_EQ(m->GetUnlockTranslatedString(UT::UnlockOn3, false), "UNLOCKS AT LEVEL 3");
    EXPECT_EQ(m->GetUnlockTranslatedString(UT::UnlockOn3, true), "UNLOCKS ON DAY 3");
    EXPECT_EQ(m->GetUnlockTranslatedString(UT::Unlocked, false), "");

    auto child = [](engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->GetTransform());
    };
    engine::GameObject* root = engine::GameObject::Create("Item", Canvas()->GetTransform());
    // The object stays inactive while its parts are wired up, so the widgets do not wake with
    // empty fields.
    root->SetActive(false);
    auto* lock = root->AddComponent<LockWidget>();
    engine::GameObject* timed = child(root, "Timed");
    lock->timedLock = timed->AddComponent<engine::ui::Text>();
    lock->lockedUntilMet = child(root, "Locked");
    engine::GameObject* price = child(root, "Price");
    auto* pw = price->AddComponent<PricingWidget>();
    pw->coinsGroup = child(price, "Coins");
    pw->rewardedVideoGroup = child(price, "Video");
    pw->free = child(price, "Free");
    pw->quantity = child(price, "Amount")->AddComponent<engine::ui::Text>();
    lock->pricing = pw;
    root->SetActive(true);

    lock->InitWith("later", UT::LockedUntilMet);
    EXPECT_TRUE(timed->IsActiveSelf());
    EXPECT_EQ(lock->timedLock->GetText(), "UNLOCKS AT LEVEL 3");
    EXPECT_FALSE(price->IsActiveSelf());
    lock->InitWith("paid", UT::LockedUntilMet);
    EXPECT_FALSE(timed->IsActiveSelf());
    EXPECT_TRUE(price->IsActiveSelf());
    EXPECT_TRUE(pw->coinsGroup->IsActiveSelf());
    // The multiplier is a plain static value, so the widget is told to refresh; 30 coins then read
    // 60.
    UnlockManager::PriceMultiplier = 2;
    lock->RefreshUI();
    EXPECT_EQ(pw->quantity->GetText(), "60");
    lock->InitWith("video", UT::LockedUntilMet);
    EXPECT_TRUE(pw->rewardedVideoGroup->IsActiveSelf());
    EXPECT_FALSE(pw->coinsGroup->IsActiveSelf());
    // No refresh is called here, so the price can only vanish because the widget listens for the
    // purchase.
    m->PurchaseNow("video", true, false);  // the badge follows the purchase event
    EXPECT_FALSE(price->IsActiveSelf());
    lock->InitWith("stranger", UT::LockedUntilMet);
    EXPECT_TRUE(lock->lockedUntilMet->IsActiveSelf());
}

}  // namespace

namespace {

// The entries are listed as 9, 3, 5 and must be handed out as 3, 5, 9. The saved index 1 therefore
// means level 5, the next step means level 9, and a step past the end gives null.
TEST_F(Unlocking, TheGiftScheduleHandsOutItsItemsInLevelOrder) {
    std::vector<engine::Ref<engine::DataAsset>> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(engine::DataAsset::CreateInstance<engine::DataAsset>());
    // The saved position must be there before the object is activated, because it is picked up at
    // that point.
    engine::PlayerPrefs::SetInt(Game::Unlocks::kIndexKey, 1);
    engine::GameObject* go = engine::GameObject::Create("Gifts");
    go->SetActive(false);
    auto* gifts = go->AddComponent<Game::Unlocks>();
    gifts->allUnlocks.resize(2);
    gifts->allUnlocks[1].unlocks = {{9, items[2]}, {3, items[0]}, {5, items[1]}};
    Game::Unlocks::UnlocksIndex = -1;  // wraps to the last list
    go->SetActive(true);
    EXPECT_EQ(gifts->GetUnlockLevels(), (std::vector<int>{3, 5, 9}));
    EXPECT_EQ(gifts->GetCurrentUnlockItem(), items[1].Get());
    gifts->SetCurrentUnlockIndex();
    EXPECT_EQ(Disk(Game::Unlocks::kIndexKey), 2);
    EXPECT_EQ(gifts->GetCurrentUnlockItem(), items[2].Get());
    gifts->SetCurrentUnlockIndex();
    EXPECT_EQ(gifts->GetCurrentUnlockItem(), nullptr);
    gifts->candidates = {items[0], items[1]};
    // Four entries join the three present, which makes 7. They continue two levels apart from the
    // last one, so the final level is 9 + 4 * 2 = 17.
    gifts->Fill(1, 4, 2, 2);
    const auto& list = gifts->allUnlocks[1].unlocks;
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list.back().level, 17);
    // The static index outlives this test, so it is set back to a plain value for whatever runs
    // next.
    Game::Unlocks::UnlocksIndex = 1;
}

}  // namespace

namespace {

TEST(NewDecorationUnlockData, TheTemplatesGiveOneVideoAndOneCoinPriceEachEvenWhenRunTwice) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two test runs on one machine out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("new3d_" + std::to_string(::getpid()));
    fs::create_directories(dir / "hats");
    // One template lies at the top and one in a subfolder, so the search has to go down; the text
    // file must be passed over.
    for (const fs::path& p : {dir / "Crown.json", dir / "hats" / "TopHat.json", dir / "notes.txt"})
        std::ofstream(p) << "{}";
    NewDecorationUnlockData data;
    data.AddData(dir);
    // The second pass meets the same ids again and must add nothing, so each list stays at two.
    data.AddData(dir);
    ASSERT_EQ(data.rvLock.size(), 2u);
    ASSERT_EQ(data.coinLock.size(), 2u);
    EXPECT_EQ(data.rvLock[0].id, "crown");
    EXPECT_EQ(data.rvLock[1].id, "tophat");
    EXPECT_EQ(data.rvLock[1].pricing.currency, Currency::RewardedVideo);
    EXPECT_EQ(data.rvLock[1].pricing.amount, 1);
    EXPECT_EQ(data.coinLock[0].id, "crown");
    EXPECT_EQ(data.coinLock[0].pricing.currency, Currency::Coin);
    EXPECT_EQ(data.coinLock[0].pricing.amount, 5);
    fs::remove_all(dir);
}

}  // namespace
