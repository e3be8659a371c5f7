// Saved progress: the counters by mode, dry runs, the ice counters and the debug jump.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/io/KeyValueStore.h"
#include "services/unlocks/UnlockManager.h"
#include "tests/game/flow/FlowFixture.h"

using flow_test::BootMain;
using Game::GameManager;

namespace {

// Follows the saved counters as GameManager moves from level to level, chiefly through
// MoveToNextLevel, whose argument says whether the level was skipped. Boot writes lev and day
// before the main scene starts, because the manager picks its counters up from the store. Pref
// reads them back with -99 for a missing key, so an unwritten counter cannot pass for a zero.
// Which counters move depends on static switches such as level_selection and PriceOfferBoardMode,
// on the ice flag and on dry runs. The tests that replace the shared level table put it back at
// the end.
class ProgressTest : public flow_test::FlowTest {
protected:
    GameManager* Boot(int lev) {
        engine::PlayerPrefs::SetInt("lev", lev);
        engine::PlayerPrefs::SetInt("day", lev);
        GameManager* gm = BootMain(world());
        EXPECT_NE(gm, nullptr);
        return gm;
    }
    static int Pref(const char* k) { return engine::PlayerPrefs::GetInt(k, -99); }
};

TEST_F(ProgressTest, FinishingWithLevelSelectionRecordsTheDayAndTheSelection) {
    GameManager* gm = Boot(5);
    auto* sel = LevelSelectionManager::inst;
    ASSERT_NE(sel, nullptr);
    sel->SelectionScreenLevel = 1;
    // An item due at level 6 unlocks when the level count reaches 6.
    engine::GameObject* um = engine::GameObject::Create("UnlockManager");
    // Kept inactive while its list is filled, so that the component starts up with the tool_6
    // entry already in place.
    um->SetActive(false);
    auto* unlocks = um->AddComponent<UnlockManager>();
    unlocks->allUnlocks.assign(3, {});
    unlocks->allUnlocks[2].unlocks.push_back(
        {"tool_6", static_cast<UnlockManager::UnlockType>(6), false, {}});
    um->SetActive(true);
    gm->MoveToNextLevel(false);
    EXPECT_EQ(Pref("lev"), 6);
    EXPECT_EQ(Pref("day"), 6);
    // The finished day is recorded under its old number, 5, with the level that was selected at
    // the time.
    EXPECT_EQ(sel->levelCompleteData.dayToLevel.at(5), 1);
    EXPECT_EQ(sel->levelCompleteData.levelComplete, std::vector<int>{1});
    EXPECT_EQ(sel->SelectionScreenLevel, 0);  // next not-yet-completed level, cyclically
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tool_6", 0), UnlockManager::itemUnlockedSaveValue);
    // An already recorded day keeps its level.
    sel->SelectionScreenLevel = 0;
    gm->SetCountersForTests(5, 6, 0);
    gm->MoveToNextLevel(false);
    // The second finish was made with level 0 selected, so an overwritten entry would read 0 here.
    EXPECT_EQ(sel->levelCompleteData.dayToLevel.at(5), 1);
}

TEST_F(ProgressTest, SkippingWithLevelSelectionMovesOnlyTheSelection) {
    GameManager* gm = Boot(5);
    LevelSelectionManager::inst->SelectionScreenLevel = 0;
    // A skip leaves lev and day at 5, since no day was finished; only the selection goes from 0 to
    // 1, and it is saved at once.
    gm->MoveToNextLevel(true);
    EXPECT_EQ(Pref("lev"), 5);
    EXPECT_EQ(Pref("day"), 5);
    EXPECT_EQ(LevelSelectionManager::inst->SelectionScreenLevel, 1);
    EXPECT_EQ(Pref("SelectionScreenLevel"), 1);
}

TEST_F(ProgressTest, WithoutLevelSelectionIgnoredLipFillerLevelsDoNotCountAsUnskipped) {
    GameManager* gm = Boot(3);
    // Switched off after the boot, so the same manager now takes the path that moves lev and day
    // for skips as well.
    ABTest2_4_0DataManager::level_selection = 0;
    ASSERT_NE(gm->GetLevelData(), nullptr);
    gm->GetLevelData()->ignoreLipFiller = true;
    gm->MoveToNextLevel(false);
    EXPECT_EQ(Pref("lev"), 4);
    EXPECT_EQ(Pref("day"), 4);
    EXPECT_EQ(Pref("unskippedlevelindex"), 0);
    // The level data is fetched again because the move may have made another level the current
    // one.
    gm->GetLevelData()->ignoreLipFiller = false;
    gm->MoveToNextLevel(false);
    EXPECT_EQ(Pref("unskippedlevelindex"), 1);
    // lev goes 3, 4, 5, 6 over the three moves, while unskippedlevelindex goes 0, 1, 1: the
    // ignored level and the skipped one do not count.
    gm->MoveToNextLevel(true);
    EXPECT_EQ(Pref("unskippedlevelindex"), 1);
    EXPECT_EQ(Pref("lev"), 6);
}

TEST_F(ProgressTest, IceLevelsAndTheIceOfferCounter) {
    GameManager* gm = Boot(2);
    gm->SetIceIgnoreTime();
    gm->SetCurrentIceLevel();
    // Finishing the ice level clears its flag and counts it, but leaves lev at 2, so the regular
    // level it interrupted is still to be played.
    gm->MoveToNextLevel(false);
    EXPECT_EQ(Pref("lev"), 2);  // back to the same level
    EXPECT_EQ(Pref("ice_level"), 0);
    EXPECT_EQ(Pref("is_ice_level"), 0);
    // The method answers one more than the stored ice_level, which is 0 at this point.
    EXPECT_EQ(gm->IceLevel(), 1);
    std::vector<int> left;
    for (int i = 0; i < 4; ++i) {
        // Read before each move, so the list shows the wait running down by one per finished level
        // and stopping at 0.
        left.push_back(gm->IceIgnoreTime());
        gm->MoveToNextLevel(false);
    }
    EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0}));
    gm->SetIceTry();
    EXPECT_EQ(Pref("is_ice_try"), 1);
}

TEST_F(ProgressTest, AFreshSaveIsNoIceLevelAndGoingToTheMenuEndsOne) {
    GameManager* gm = Boot(3);
    EXPECT_FALSE(gm->IsIceLevel()) << "a player who never saw the ice offer is on a regular level";
    EXPECT_EQ(gm->IceLevel(), 0);
    EXPECT_EQ(gm->IceIgnoreTime(), 0) << "nor is the ice offer resting";
    gm->SetCurrentIceLevel();
    // Makes sure the flag was really set; otherwise the check after the menu call would pass
    // without proving anything.
    ASSERT_TRUE(gm->IsIceLevel());
    gm->CreateLevelAndGoToMenu();
    EXPECT_FALSE(gm->IsIceLevel()) << "the menu's next level is a regular one";
}

TEST_F(ProgressTest, SavedCountersReachTheDiskAtOnce) {
    ABTest2_4_0DataManager::level_selection = 0;  // the selection record saves the store on its own
    GameManager* gm = Boot(1);
    gm->SetCurrentLevel(6);
    // What a kill right now would leave: only what is in the file.
    engine::KeyValueStore disk(engine::Paths::PersistentDataPath() + "/" + engine::PlayerPrefs::kFileName);
    // PlayerPrefs would answer from memory, so the values are read through a second store opened
    // on the same file. The test makes no Save call, which means that SetCurrentLevel itself has
    // to write the file.
    for (const char* k : {"lev", "day", "unskippedlevelindex", "none_vip_missionid", "ice_level"})
        EXPECT_EQ(disk.GetInt(k, -99), 6) << k;
}

TEST_F(ProgressTest, DryRunNeverMovesOn) {
    GameManager* gm = Boot(4);
    // Lets the level built by the boot settle before another one is asked for.
    world().RunFor(0.5f);
    gm->CreateLevel(2, false, true);
    // Building takes several frames, and the dry run is only examined once it has finished.
    ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_TRUE(gm->isDryRun());
    engine::Log::Capture log;
    gm->MoveToNextLevel(false);
    EXPECT_TRUE(log.Contains("Trying to move to next level on a dry run"));
    EXPECT_EQ(Pref("lev"), 4);
}

TEST_F(ProgressTest, DebugJumpSetsEveryCounter) {
    GameManager* gm = Boot(1);
    gm->SetCurrentLevel(7);
    for (const char* k : {"lev", "day", "unskippedlevelindex", "none_vip_missionid", "ice_level"})
        EXPECT_EQ(Pref(k), 7) << k;
}

TEST_F(ProgressTest, PriceOfferBoardModeSkipsAheadOfVipLevels) {
    GameManager* gm = Boot(0);
    GameManager::PriceOfferBoardMode = true;
    // Marks level 1, the one after the current level 0, so finishing has to pass over it: lev goes
    // from 0 straight to 2.
    gm->GetNextLevelData()->vip = true;
    gm->MoveToNextLevel(false);
    EXPECT_EQ(Pref("lev"), 2);
    EXPECT_EQ(Pref("unskippedlevelindex"), 1);
    // With the flag cleared on the level that is now next, the skip advances by a single level,
    // from 2 to 3. In this mode lev runs ahead of day, which ends at 1.
    gm->GetNextLevelData()->vip = false;
    gm->MoveToNextLevel(true);
    EXPECT_EQ(Pref("lev"), 3);
    EXPECT_EQ(Pref("day"), 1);
}

TEST_F(ProgressTest, CompletionAndFailureAreAnnounced) {
    GameManager* gm = Boot(0);
    // The expected level is index 0, so the variables start at a value that no call would send.
    int done = -1, failed = -1;
    auto t1 = GameManager::OnLevelComplete.Add([&](int l) { done = l; });
    auto t2 = GameManager::OnLevelFailed.Add([&](int l) { failed = l; });
    ABTest_3_2_0::NewLevelIsList = true;
    auto& rows = GLDManager::Instance()->AllLevelConfig();
    // A full copy, taken before the table is replaced, since rows is a reference to the shared
    // table.
    const auto savedRows = rows;
    LevelConfigData row;
    row.name = gm->GetLevelData()->GetName();
    row.id = 1;
    // The only row carries the current level's name, because that name is what links a played
    // level to its node on the map.
    rows = {row};
    // The map is built from the table, so each change of rows needs this call before nodes are
    // looked up.
    LevelUnitManger::Instance()->InitConfig();
    gm->LevelCompleted(2);
    LevelNode* unit = LevelUnitManger::Instance()->GetLevelNodeByName(row.name);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->state(), ELevelState::Completed);
    EXPECT_EQ(unit->data->star, 2);
    // The node is read before this point, as the map is then rebuilt from other rows.
    rows = savedRows;
    LevelUnitManger::Instance()->InitConfig();
    gm->LevelFailed();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 0);
    // Both events are static and the handlers refer to local variables, so they must be removed
    // before the test returns.
    GameManager::OnLevelComplete.Remove(t1);
    GameManager::OnLevelFailed.Remove(t2);
}

}  // namespace

// With the level-list switch on, the next level offered is the next main level of the level map.
TEST_F(ProgressTest, LevelMapOrdersTheNextLevelAndKeepsItsProgress) {
    GameManager* gm = Boot(0);
    auto& levels = gm->GetLevels();
    ASSERT_GE(levels.size(), 2u);
    // Both ways of reaching the map have to give the same object, or progress would be split
    // between two.
    EXPECT_EQ(Ostrel::Core::Singleton::SingletonUtil::Get<LevelUnitManger>(), LevelUnitManger::Instance());
    auto& rows = GLDManager::Instance()->AllLevelConfig();
    const auto savedRows = rows;
    const std::string first = levels[0]->GetName(), second = levels[1]->GetName();
    // The map: the first level, a branch after it, then the second level.
    rows.clear();
    for (auto [n, id, branch] : {std::tuple{first, 1, false}, std::tuple{std::string("side"), 2, true},
                                 std::tuple{second, 3, false}}) {
        LevelConfigData r;
        r.name = n;
        r.id = id;
        r.isBranch = branch;
        // The branch and the second level both follow level 1, so finishing it opens both; 0 means
        // that nothing comes before.
        r.precedingLevel = id == 1 ? 0 : 1;
        rows.push_back(r);
    }
    LevelUnitManger* map = LevelUnitManger::Instance();
    engine::PlayerPrefs::DeleteKey("LevelData");  // records of the boot's table
    // The saved records are loaded first and then joined to the rows. Without the deletion above,
    // states saved for the boot's levels would attach to these rows through equal ids.
    map->InitLevelData();
    map->InitConfig();
    auto* sel = LevelSelectionManager::inst;
    ASSERT_NE(sel, nullptr);
    // Level 1 is marked as done so that the two orders disagree: the map still answers 1, while
    // the list passes it and comes back to 0.
    sel->levelCompleteData.levelComplete = {1};
    ABTest_3_2_0::NewLevelIsList = true;
    EXPECT_EQ(sel->GetNextLevel(0), 1);  // the map's next main level, completed or not; the branch is skipped
    ABTest_3_2_0::NewLevelIsList = false;
    EXPECT_EQ(sel->GetNextLevel(0), 0);  // the list skips the completed one

    // Completing a level unlocks its branch and the next main level, and survives a reload.
    EXPECT_EQ(map->GetLevelNodeByName(first)->state(), ELevelState::Unlocked);
    EXPECT_EQ(map->GetLevelNodeByName(second)->state(), ELevelState::Locked);
    map->SetCompleteLevel(map->GetLevelNodeByName(first), 3);
    map->SetCompleteLevel(map->GetLevelNodeByName(first), 1);  // the best stars stay
    // Built anew from the saved text, so the states and stars below prove that both completions
    // reached the store.
    map->InitLevelData();
    map->InitConfig();
    EXPECT_EQ(map->GetLevelNodeByName(first)->state(), ELevelState::Completed);
    EXPECT_EQ(map->GetLevelNodeByName(first)->data->star, 3);
    // A newly opened level waits in UnlockAni, not Unlocked, and keeps that state through the
    // reload.
    EXPECT_EQ(map->GetLevelNodeByName("side")->state(), ELevelState::UnlockAni);
    EXPECT_EQ(map->GetLevelNodeByName(second)->state(), ELevelState::UnlockAni);
    map->SetCompleteLevel(nullptr, 3);  // no node: nothing
    EXPECT_EQ(map->GetLevelNodeByName("nosuchlevel"), nullptr);
    rows = savedRows;
    map->InitConfig();
}
