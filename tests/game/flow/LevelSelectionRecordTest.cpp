// The level selection record: the next level of the paged list, start types, the saved text, the menu
// step on the first day, the switch that turns it off, and the conversion of an older save.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "meta/WriteOldData.h"
#include "tests/game/flow/FlowFixture.h"

using flow_test::BootMain;
using Game::GameManager;

namespace {

// Exercises the level selection record through LevelSelectionManager, from the choice of the next
// level to the text kept in the store. Boot starts the main scene and hands back the manager's
// static instance, whose levelCompleteData the tests then fill by hand to set up a situation. The
// store is the meeting point: SaveData writes it, LoadData reads it, and WriteOldData builds it
// from an older player's counters. The conversion therefore has to run, with a world step, before
// Boot.
class LevelSelectionRecordTest : public flow_test::FlowTest {
protected:
    LevelSelectionManager* Boot() {
        GameManager* gm = BootMain(world());
        EXPECT_NE(gm, nullptr);
        return LevelSelectionManager::inst;
    }
};

TEST_F(LevelSelectionRecordTest, ThePagedListOffersTheNextLevelNotYetCompleted) {
    LevelSelectionManager* sel = Boot();
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(GameManager::inst->GetLevels().size(), 2u);
    struct Case {
        std::vector<int> done;
        int from;
        int next;
    } cases[] = {{{}, 0, 1}, {{1}, 0, 0}, {{0, 1}, 0, 1}, {{0, 1}, 1, 0}, {{0}, 1, 1}};
    // With two levels the search goes round the list and can come back to its start: from 0 with
    // {1} done it passes 1 and answers 0. When both are done, nothing is left to find and the
    // plain next level is given, so 0 leads to 1 and 1 leads to 0.
    for (const Case& c : cases) {
        sel->levelCompleteData.levelComplete = c.done;
        EXPECT_EQ(sel->GetNextLevel(c.from), c.next)
            << "from " << c.from << " with " << c.done.size() << " done";
    }
}

TEST_F(LevelSelectionRecordTest, StartTypesFollowCompletionAndFailure) {
    LevelSelectionManager* sel = Boot();
    ASSERT_NE(sel, nullptr);
    sel->SelectionScreenLevel = 1;
    EXPECT_EQ(sel->GetMissionStartedType("continue"), "continue");
    EXPECT_TRUE(sel->levelCompleteData.levelType.empty()) << "a continue stores nothing";
    EXPECT_EQ(sel->GetMissionStartedType("new"), "new");
    sel->OnLevelFailed(1);
    EXPECT_EQ(sel->GetMissionStartedType("new"), "retry");
    sel->AddCompleteLevel(1);
    EXPECT_EQ(sel->GetMissionStartedType("new"), "replay");
    // A value other than "replay" is planted so that a second completion which rewrote the type
    // would show.
    sel->levelCompleteData.levelType[1] = "retry";
    sel->AddCompleteLevel(1);  // already completed: nothing changes
    EXPECT_EQ(sel->levelCompleteData.levelType[1], "retry");
    EXPECT_EQ(sel->levelCompleteData.levelComplete, std::vector<int>{1});
    sel->OnLevelFailed(1);  // a completed level does not turn into a retry
    EXPECT_EQ(sel->levelCompleteData.levelType[1], "retry");
    // The failure is tried against both stored values, since a completed level has to keep
    // whichever one it has.
    sel->levelCompleteData.levelType[1] = "replay";
    sel->OnLevelFailed(1);
    EXPECT_EQ(sel->levelCompleteData.levelType[1], "replay");
}

TEST_F(LevelSelectionRecordTest, TheRecordIsSavedInItsTextFormAndReadBack) {
    LevelSelectionManager* sel = Boot();
    ASSERT_NE(sel, nullptr);
    // Drops what the boot put into the record, because the saved text is compared as a whole
    // below.
    sel->levelCompleteData = {};
    sel->levelCompleteData.levelComplete = {0, 1};
    sel->levelCompleteData.dayToLevel = {{0, 0}, {1, 1}};
    sel->levelCompleteData.levelType = {{0, "replay"}, {1, "replay"}};
    sel->SelectionScreenLevel = 2;
    sel->showScreen = false;
    sel->AddVipRvComplete(2);
    // The repeated call must not add a second entry: the text below has a single 2 in
    // vipRvComplete.
    sel->AddVipRvComplete(2);
    sel->SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectionScreenComplete", ""),
              R"({"levelComplete":[0,1],"vipRvComplete":[2],"unLockVip":[],"dayToLevel":{"0":0,"1":1},)"
              R"("levelType":{"0":"replay","1":"replay"}})");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("showLevelSelectionScreen", -1), 0);
    // Emptied in memory, so the values checked after LoadData can only come from the store.
    sel->levelCompleteData = {};
    sel->LoadData();
    EXPECT_EQ(sel->levelCompleteData.levelComplete, (std::vector<int>{0, 1}));
    EXPECT_EQ(sel->levelCompleteData.levelType.at(1), "replay");
    EXPECT_TRUE(sel->VipRvComplete());
    EXPECT_EQ(sel->SelectionScreenLevel, 2);
    EXPECT_FALSE(sel->showScreen);
}

TEST_F(LevelSelectionRecordTest, OnTheFirstDayTheMenuStepOnlyHidesTheLevelsButton) {
    LevelSelectionManager* sel = Boot();
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(GameManager::inst->GetDay(), 0);
    int answers = 0;
    // Starts as true, so the false expected below must have come from the callback.
    bool ended = true;
    sel->ShowScreen([&](bool end) {
        ++answers;
        ended = end;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ended);
}

TEST_F(LevelSelectionRecordTest, WithoutLevelSelectionTheRecordRemovesItself) {
    ABTest2_4_0DataManager::level_selection = 0;
    // The returned pointer is not used, as the manager is expected to be gone after the next step.
    Boot();
    world().Step(1.f / 60.f);
    EXPECT_EQ(LevelSelectionManager::inst, nullptr);
    EXPECT_EQ(engine::FindObjectOfType<LevelSelectionManager>(), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SelectionScreenComplete")) << "nothing saved on its way out";
}

TEST(WriteOldDataTest, AnOlderPlayersLevelsBecomeTheRecord) {
    struct Case {
        int day;
        int completed;
        std::vector<int> paid;
        std::vector<int> unlocked;
    };
    // Days count completed levels from 0, so day 11 completes 0 to 10. Level 11 is the one
    // reached: it is already unlocked, but not yet paid for, and so appears in the last list only.
    const Case cases[] = {
        {10, 10, {3, 7}, {3, 7}},
        {11, 11, {3, 7}, {3, 7, 11}},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const LevelCompleteData r = WriteOldData::Convert(c.day);
        EXPECT_EQ(r.levelComplete.size(), static_cast<size_t>(c.completed)) << c.day;
        EXPECT_EQ(r.vipRvComplete, c.paid) << c.day;
        EXPECT_EQ(r.unLockVip, c.unlocked) << c.day;
        EXPECT_EQ(r.dayToLevel.size(), static_cast<size_t>(c.completed)) << c.day;
        // With nothing completed there is no last level, and at(-1) would throw.
        if (c.completed) {
            EXPECT_EQ(r.levelType.at(c.completed - 1), "replay");
        }
    }
    // Day 100 is cut to 54 levels, 0 to 53. The paid levels go 3, 7, 11 and so on in steps of
    // four, which makes 51 the last one below 54.
    const LevelCompleteData far = WriteOldData::Convert(100);
    EXPECT_EQ(far.levelComplete.size(), 54u);
    EXPECT_EQ(far.vipRvComplete.back(), 51);
    EXPECT_EQ(far.unLockVip.back(), 51);
}

// The conversion runs before the main scene, so the record it writes is the one the game goes on with.
TEST_F(LevelSelectionRecordTest, AConvertedSaveIsWhatTheRecordStartsWith) {
    engine::PlayerPrefs::SetInt("day", 1);
    engine::PlayerPrefs::SetInt("lev", 1);
    engine::GameObject::Create("Migration")->AddComponent<WriteOldData>();
    // The component does its work during this step; booting earlier would start the manager
    // without the converted record.
    world().Step(1.f / 60.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SelectionScreenLevel", -1), 1);
    LevelSelectionManager* sel = Boot();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->SelectionScreenLevel, 1);
    // Day 1 means one finished level, index 0, which leaves level 1 as the selected and loaded
    // one.
    EXPECT_EQ(sel->levelCompleteData.levelComplete, std::vector<int>{0});
    EXPECT_EQ(GameManager::inst->GetLoadedLevel(), 1);
    sel->SaveData();
    EXPECT_NE(engine::PlayerPrefs::GetString("SelectionScreenComplete", "").find("[0]"), std::string::npos);

    // Once the record exists the conversion leaves it alone.
    engine::PlayerPrefs::SetInt("day", 9);
    engine::GameObject::Create("Again")->AddComponent<WriteOldData>();
    world().Step(1.f / 60.f);
    // The day is now 9, so a selection still at 1 shows that the second component converted
    // nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SelectionScreenLevel", -1), 1);
}

}  // namespace
