// The level map model on small tables: first start, completions and what they unlock, the cloud, the
// next main level, the saved text, and damaged input.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "meta/LevelCloundView.h"
#include "tests/game/flow/FlowFixture.h"

using flow_test::BootMain;
using Game::GameManager;

namespace {

struct Row {
    const char* name;
    int id;
    bool branch;
    int pre;
    int cloud;
};

class LevelMapModelTest : public flow_test::FlowTest {
protected:
    LevelMapModelTest() {
        gm_ = BootMain(world());
        savedRows_ = GLDManager::Instance()->AllLevelConfig();
        // The map traces on the info level: seen as a development build sees them.
        wasLogging_ = engine::Log::IsEnabled();
        engine::Log::SetEnabled(true);
    }
    ~LevelMapModelTest() override {
        engine::Log::SetEnabled(wasLogging_);
        GLDManager::Instance()->AllLevelConfig() = savedRows_;
        engine::PlayerPrefs::DeleteAll();
        Map()->InitLevelData();
        Map()->InitConfig();
    }
    static LevelUnitManger* Map() { return LevelUnitManger::Instance(); }
    // A fresh store and a map built from these rows .
    void Table(const std::vector<Row>& rows) {
        auto& table = GLDManager::Instance()->AllLevelConfig();
        table.clear();
        for (const Row& r : rows) {
            LevelConfigData c;
            c.name = r.name;
            c.id = r.id;
            c.isBranch = r.branch;
            c.precedingLevel = r.pre;
            c.clound = r.cloud;
            table.push_back(c);
        }
        for (const char* k : {"LevelData", "CloundLockedLevel", "CurSelectedLevel", "LevelGuide"})
            engine::PlayerPrefs::DeleteKey(k);
        Reload();
    }
    // What a new start of the game makes of the store.
    static void Reload() {
        Map()->InitLevelData();
        Map()->InitConfig();
    }
    static ELevelState State(int id) { return Map()->GetLevelNode(id)->state(); }
    static void Complete(int id, int stars) { Map()->SetCompleteLevel(Map()->GetLevelNode(id), stars); }

    GameManager* gm_ = nullptr;
    std::vector<LevelConfigData> savedRows_;
    bool wasLogging_ = false;
};

// alpha - beta - gamma on the main chain, a side chain after alpha, a cloud on beta and on "far".
const std::vector<Row> kChain = {{"alpha", 1, false, 0, 0}, {"side", 2, true, 1, 0}, {"beta", 3, false, 1, 1},
                                 {"gamma", 4, false, 3, 0}, {"far", 5, false, 4, 2}, {"twin", 3, false, 0, 0},
                                 {"side2", 6, true, 2, 0}};

TEST_F(LevelMapModelTest, AFirstStartRecordsEveryRowAndPutsTheCloudOnTheFirstLockedCloudLevel) {
    ASSERT_NE(gm_, nullptr);
    engine::Log::Capture log;
    Table(kChain);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Info, "LevelNodeDic already contains key 3"));
    EXPECT_EQ(Map()->GetLevelNode(3)->config.name, "beta") << "the first row of an id wins";
    EXPECT_EQ(State(1), ELevelState::Unlocked);
    for (int id : {2, 3, 4, 5, 6})
        EXPECT_EQ(State(id), ELevelState::Locked) << id;
    std::vector<int> main;
    for (LevelNode* n : Map()->MainLevelList())
        main.push_back(n->id());
    EXPECT_EQ(main, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(Map()->GetLevelNode(1)->postLevelIds, (std::vector<int>{2, 3}));
    EXPECT_EQ(Map()->CurUnlockedId(), 1);
    EXPECT_EQ(Map()->CloundLockedLevelId(), 3);
    EXPECT_EQ(Map()->LastUnlockedLevelId, 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CloundLockedLevel", 0), 3);
    const std::string saved = engine::PlayerPrefs::GetString("LevelData", "");
    EXPECT_EQ(saved.rfind(R"([{"levelId":1,"state":2,"star":0,"isCosted":false},{"levelId":2,"state":0,)", 0),
              0u)
        << saved;
}

TEST_F(LevelMapModelTest, CompletingAMainLevelUnlocksItsSuccessorsAndMovesTheCloudOn) {
    Table(kChain);
    LevelCloundView::isAutoUnlock = false;
    Complete(1, 2);
    EXPECT_EQ(State(1), ELevelState::Completed);
    EXPECT_EQ(State(2), ELevelState::UnlockAni);
    EXPECT_EQ(State(3), ELevelState::UnlockAni);
    EXPECT_TRUE(Map()->GetLevelNode(2)->IsShowUnlockPop()) << "a new branch offers its try-it popup";
    EXPECT_FALSE(Map()->GetLevelNode(3)->IsShowUnlockPop()) << "a main level without a playing method";
    EXPECT_EQ(Map()->CurUnlockedId(), 3);
    EXPECT_EQ(Map()->CurCompleteID, 1);
    // The cloud sat on beta, which is now open: it goes to the next main level with a cloud number.
    EXPECT_EQ(Map()->CloundLockedLevelId(), 5);
    EXPECT_EQ(Map()->LastUnlockedLevelId, 3) << "the map still has the move to animate";
    EXPECT_TRUE(LevelCloundView::isAutoUnlock);

    // Again with fewer stars: the best stays, open successors are left alone, and it is saved.
    Map()->SetLevelState(3, ELevelState::Unlocked);
    Complete(1, 1);
    EXPECT_EQ(Map()->GetLevelNode(1)->data->star, 2);
    EXPECT_EQ(State(3), ELevelState::Unlocked);
    Reload();
    EXPECT_EQ(Map()->GetLevelNode(1)->data->star, 2);
    EXPECT_EQ(State(2), ELevelState::UnlockAni);
    EXPECT_EQ(Map()->CloundLockedLevelId(), 5);
    EXPECT_FALSE(Map()->GetLevelNode(2)->IsShowUnlockPop()) << "not kept across starts";
}

TEST_F(LevelMapModelTest, ABranchCompletionNeverMovesTheCloudOrTheUnlockedMainLevel) {
    Table(kChain);
    Complete(1, 3);
    const int unlocked = Map()->CurUnlockedId(), cloud = Map()->CloundLockedLevelId();
    Complete(2, 3);
    EXPECT_EQ(State(6), ELevelState::UnlockAni);
    EXPECT_EQ(Map()->CurUnlockedId(), unlocked);
    EXPECT_EQ(Map()->CloundLockedLevelId(), cloud);
}

TEST_F(LevelMapModelTest, TheCloudPastItsLastLevelStaysGoneAfterARestart) {
    Table(kChain);
    Complete(1, 3);  // cloud: beta -> far
    Complete(3, 3);
    Complete(4, 3);  // far opens: no cloud level is left
    EXPECT_EQ(Map()->CloundLockedLevelId(), 0);
    Reload();
    EXPECT_EQ(Map()->CloundLockedLevelId(), 0) << "a locked cloud level must not bring it back";
    EXPECT_EQ(Map()->CurUnlockedId(), 5);
}

TEST_F(LevelMapModelTest, TheNextMainLevelWrapsSkipsBranchesAndSurvivesBrokenChains) {
    auto& levels = gm_->GetLevels();
    ASSERT_EQ(levels.size(), 2u);
    const std::string a = levels[0]->GetName(), b = levels[1]->GetName();
    const std::vector<Row> mains = {{a.c_str(), 1, false, 0, 0}, {b.c_str(), 2, false, 1, 0}};
    struct Case {
        std::vector<Row> rows;
        int index;
        int next;
    };
    const std::vector<Case> cases = {
        {mains, 0, 1},
        {mains, 1, 0},  // the last main level leads back to the first
        // After a branch: the main level after the branch's main ancestor.
        {{{"first", 1, false, 0, 0}, {a.c_str(), 2, true, 1, 0}, {b.c_str(), 3, false, 1, 0}}, 0, 1},
        // A branch whose chain leads to no row, and a chain that loops: the first level.
        {{{"first", 1, false, 0, 0}, {a.c_str(), 2, true, 9, 0}, {b.c_str(), 3, false, 1, 0}}, 0, 0},
        {{{"first", 1, false, 0, 0},
          {a.c_str(), 2, true, 4, 0},
          {"loop", 4, true, 2, 0},
          {b.c_str(), 3, false, 1, 0}},
         0,
         0},
        // Out-of-range indices are clamped to the list.
        {mains, 7, 0},
        {mains, -4, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Table(cases[i].rows);
        EXPECT_EQ(Map()->GetNextMainLevelIndex(cases[i].index), cases[i].next) << "case " << i;
    }
    Table(mains);
    EXPECT_EQ(Map()->GetLevelIdByLevelIndex(99), 2);
    EXPECT_EQ(Map()->GetLevelIdByLevelIndex(-1), 1);
    EXPECT_EQ(Map()->GetLevelIndexByLevelName(b), 1);
    EXPECT_EQ(Map()->GetLevelIndexByLevelName("nowhere"), -1);
}

TEST_F(LevelMapModelTest, ChoicesAndTheGuideAreStoredAndAnUnexpectedCompletionIsLogged) {
    Table(kChain);
    Map()->SetSelectLevelId(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurSelectedLevel", 0), 3);
    Map()->SetGuideFinish();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelGuide", 0), 1);
    Map()->SetLevelCosted(4);
    Reload();
    EXPECT_EQ(Map()->CurLevelId(), 3);
    EXPECT_TRUE(Map()->isFinishGuide);
    EXPECT_TRUE(Map()->GetLevelNode(4)->data->isCosted);
    engine::Log::Capture log;
    Complete(1, 1);
    EXPECT_TRUE(
        log.Contains(engine::Log::Level::Info, "completeID != curLevelId ==>completeID: 1  curLevelId:3"));
    EXPECT_EQ(State(1), ELevelState::Completed) << "recorded for the level completed";
}

TEST_F(LevelMapModelTest, AnUnreadableSaveIsKeptAsideAndTheMapStartsAfresh) {
    Table(kChain);
    engine::PlayerPrefs::SetString("LevelData", "{not json");
    engine::Log::Capture log;
    Reload();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "LevelData could not be read"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelData.unreadable", ""), "{not json");
    EXPECT_EQ(State(1), ELevelState::Unlocked);
    EXPECT_EQ(Map()->dataList.size(), 6u);
}

TEST_F(LevelMapModelTest, ANewRunOfTheGameReadsTheMapFromItsSaveNotFromTheLastRun) {
    Table(kChain);
    Complete(1, 3);
    ASSERT_EQ(State(1), ELevelState::Completed);
    // The save is cleared behind the running game: this run keeps what it has.
    for (const char* k : {"LevelData", "CloundLockedLevel", "CurSelectedLevel", "LevelGuide"})
        engine::PlayerPrefs::DeleteKey(k);
    engine::PlayerPrefs::Save();
    EXPECT_EQ(State(1), ELevelState::Completed);
    // A new run on the cleared save: the first level is open again, nothing is done.
    Relaunch();
    gm_ = BootMain(world());
    ASSERT_NE(gm_, nullptr);
    ASSERT_NE(Map()->GetLevelNode(1), nullptr);
    EXPECT_EQ(State(1), ELevelState::Unlocked);
}

TEST_F(LevelMapModelTest, AskedBeforeTheNewRunHasReadTheTableTheMapLoadsOnceTheTableIsThere) {
    Table(kChain);
    Complete(1, 3);
    const std::vector<LevelConfigData> rows = GLDManager::Instance()->AllLevelConfig();
    engine::PlayerPrefs::Save();
    Relaunch();
    // The start-up has not read the level table yet when something asks for the map.
    GLDManager::Instance()->AllLevelConfig().clear();
    EXPECT_EQ(Map()->GetLevelNode(1), nullptr);
    GLDManager::Instance()->AllLevelConfig() = rows;
    ASSERT_NE(Map()->GetLevelNode(1), nullptr);
    EXPECT_EQ(State(1), ELevelState::Completed);
    EXPECT_EQ(Map()->GetLevelNode(1)->data->star, 3);
}

}  // namespace
