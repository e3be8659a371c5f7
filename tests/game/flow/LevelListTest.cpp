// The level list from the table and designer entries, and the seeded loop sequence.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/DataAsset.h"
#include "engine/math/Random.h"
#include "tests/game/flow/FlowFixture.h"

using Game::GameManager;
using Game::LevelData;

namespace {

// Builds a GameManager by hand, without the pack's main scene, so that a test decides exactly
// which levels, loops and seed it works on.
class LevelListTest : public flow_test::FlowTest {
protected:
    struct Entry {
        std::string name, resource;
        bool vip;
    };
    // A controller whose designer list and table both hold these entries, in order.
    GameManager* MakeController(const std::vector<Entry>& entries, int loops = 10, int seed = 12345) {
        auto* list = engine::DataAsset::CreateInstance<Game::LevelListDataSO>();
        auto* features = engine::DataAsset::CreateInstance<Game::LevelFeatureDataSO>();
        // The table belongs to a singleton, so rows from an earlier call or test would otherwise
        // stay in front of these.
        GLDManager::Instance()->levelConfigList.clear();
        int id = 1;
        for (const auto& e : entries) {
            LevelData d;
            d.name = e.name;
            d.levelResource = e.resource;
            d.vip = e.vip;
            // The list and the table get the same scene, so building the level list changes
            // nothing in these entries.
            d.scene = "s_" + e.name;
            list->levels.push_back(d);
            LevelConfigData row;
            row.id = id++;
            row.name = e.name;
            row.scene = d.scene;
            GLDManager::Instance()->levelConfigList.push_back(row);
        }
        features->Level_Control = list;
        auto* go = engine::GameObject::Create("GM");
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->levelFeatureData = features;
        gm->numSequenceLoops = loops;
        gm->loopSequenceSeed = seed;
        go->SetActive(true);  // Awake builds the list and the sequence
        return gm;
    }
    // Six different bundles with VIP levels at indices 2 and 4. The expected numbers in the tests
    // below count on these positions.
    static std::vector<Entry> Six() {
        return {{"a", "ra", false}, {"b", "rb", false}, {"c", "rc", true},
                {"d", "rd", false}, {"e", "re", true},  {"f", "rf", false}};
    }
};

TEST_F(LevelListTest, TableDecidesOrderAndOverwritesSceneAndFlags) {
    auto* list = engine::DataAsset::CreateInstance<Game::LevelListDataSO>();
    auto* features = engine::DataAsset::CreateInstance<Game::LevelFeatureDataSO>();
    list->levels = {LevelData{}, LevelData{}, LevelData{}};
    list->levels[0].name = "one";
    list->levels[0].scene = "old";
    list->levels[1].levelResource = "two";  // no name: found by its bundle name
    list->levels[2].name = "unlisted";
    features->Level_Control = list;
    auto& rows = GLDManager::Instance()->levelConfigList;
    rows.clear();
    LevelConfigData r2;
    r2.id = 7;
    r2.name = "two";
    r2.scene = "s2";
    r2.isSticker = true;
    LevelConfigData r1;
    r1.id = 8;
    r1.name = "one";
    r1.scene = "new";
    r1.ignoreLipFiller = true;
    LevelConfigData missing;
    missing.id = 9;
    missing.name = "ghost";
    // The rows run against the designer's order, so "two" must come out first. The entry
    // "unlisted" has no row and drops out, and "ghost" has no entry and is skipped, which leaves
    // two levels.
    rows = {r2, r1, missing};

    // Capturing has to start before the object is activated, since the messages are logged while
    // the list is built.
    engine::Log::Capture log;
    auto* go = engine::GameObject::Create("GM");
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    gm->levelFeatureData = features;
    go->SetActive(true);
    auto& levels = gm->GetLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->GetName(), "two");
    EXPECT_TRUE(levels[0]->isSticker);
    EXPECT_EQ(levels[1]->scene, "new");
    EXPECT_TRUE(levels[1]->ignoreLipFiller);
    // The first message says that no LevelData was found for id 9, the second that the scene of id
    // 8 was changed from old to new.
    EXPECT_TRUE(log.Contains("找不到9对应的LevelData"));
    EXPECT_TRUE(log.Contains("8的场景从old修改为new"));
    // The entries are the designer's own, changed in place.
    EXPECT_EQ(list->levels[0].scene, "new");
}

TEST_F(LevelListTest, GlobalIndexMapping) {
    GameManager* gm = MakeController(Six());
    const auto& S = gm->GetLoopSequence();
    ASSERT_EQ(S.size(), 60u);
    // Indices 0 to 5 are the first pass and map to themselves. From 6 on the level is S[(g - 6) %
    // 60] and the pass is g / 6: 65 gives S[59] in pass 10, and 66 wraps to S[0] in pass 11.
    struct Case {
        int g, level, loops;
    } cases[] = {{0, 0, 0},     {5, 5, 0},       {6, S[0], 1},  {7, S[1], 1},
                 {12, S[6], 2}, {65, S[59], 10}, {66, S[0], 11}};
    for (const auto& c : cases) {
        int li = -1, la = -1;
        gm->GetLevelIndex(c.g, li, la);
        EXPECT_EQ(li, c.level) << c.g;
        EXPECT_EQ(la, c.loops) << c.g;
    }
    int li = -1, la = -1;
    gm->GetNextLevelIndex(5, li, la);
    EXPECT_EQ(li, S[0]);
}

TEST_F(LevelListTest, SingleLevelAndEmptyListNeverDivideByZero) {
    GameManager* one = MakeController({{"a", "ra", false}});
    for (int g : {0, 1, 2, 57}) {
        int li = -1, la = -1;
        one->GetLevelIndex(g, li, la);
        EXPECT_EQ(li, 0);
    }
    GameManager* none = MakeController({});
    // Starting at -1 shows that the call really writes both zeros.
    int li = -1, la = -1;
    none->GetLevelIndex(10, li, la);
    EXPECT_EQ(li, 0);
    EXPECT_EQ(la, 0);
    // With no loops there is no sequence to look in, so the index falls back to the remainder: 8 %
    // 6 = 2.
    GameManager* noLoops = MakeController(Six(), 0);
    noLoops->GetLevelIndex(8, li, la);
    EXPECT_EQ(li, 2);
}

TEST_F(LevelListTest, LoopSequenceIsPinnedForSeedAndKeepsItsNeighbourRules) {
    GameManager* gm = MakeController(Six());
    // Pinned: a change of generator or rules moves players beyond the first pass to other levels.
    const std::vector<int> golden = {1, 4, 5, 1, 5, 0, 4, 1, 4, 5, 1, 5, 2, 0, 5, 0, 4, 3, 4, 5,
                                     2, 1, 2, 0, 3, 5, 2, 0, 3, 5, 4, 3, 2, 3, 2, 1, 2, 3, 2, 0,
                                     3, 5, 1, 0, 2, 1, 3, 2, 0, 4, 1, 3, 4, 3, 0, 1, 5, 4, 0, 4};
    // Spelled out in the same form as the list above, so a failure prints the full new sequence
    // ready to compare.
    std::string got;
    for (int v : gm->GetLoopSequence())
        got += std::to_string(v) + ", ";
    EXPECT_EQ(gm->GetLoopSequence(), golden) << got;
    auto& L = gm->GetLevels();
    const auto& S = gm->GetLoopSequence();
    // Every level keeps its count, no two neighbours share a resource, VIP levels never touch.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(std::count(S.begin(), S.end(), k), 10);
    for (size_t i = 0; i < S.size(); ++i) {
        // The sequence follows straight on from the first pass, so its first entry has the last
        // level of the list as its neighbour.
        const LevelData* prev = i == 0 ? L.back() : L[static_cast<size_t>(S[i - 1])];
        const LevelData* cur = L[static_cast<size_t>(S[i])];
        EXPECT_NE(prev->levelResource, cur->levelResource) << i;
        EXPECT_FALSE(prev->vip && cur->vip) << i;
    }
    // The same list and seed give the same sequence on every run; the shared generator is left alone.
    engine::Random::InitState(99);
    // The state is taken just before the second controller is built. Equality afterwards means the
    // shuffle used a generator of its own.
    auto before = engine::Random::GetState();
    GameManager* again = MakeController(Six());
    EXPECT_EQ(again->GetLoopSequence(), S);
    EXPECT_TRUE(engine::Random::GetState() == before);
}

TEST_F(LevelListTest, SameResourceEverywhereIsNeverShuffled) {
    GameManager* gm = MakeController({{"a", "r", false}, {"b", "r", false}, {"c", "r", false}});
    const auto& S = gm->GetLoopSequence();
    // No order could give neighbours with different bundles here, so the sequence must stay 0, 1,
    // 2, 0, 1, 2 and so on.
    for (size_t i = 0; i < S.size(); ++i)
        EXPECT_EQ(S[i], static_cast<int>(i % 3));
}

TEST_F(LevelListTest, DebugStartLevelNextEntryWrapsToTheFirst) {
    GameManager* gm = MakeController(Six());
    auto& L = gm->GetLevels();
    // Matches the level "f" although the case differs. That is the last entry, so the next one is
    // the first.
    gm->DEBUGStartLevel = "F";
    EXPECT_EQ(gm->GetNextLevelData(L, 3), L.front());
    gm->DEBUGStartLevel = "c";
    // The start level beats the index passed in: "c" is at 2, so the next is L[3], where index 3
    // alone would lead to L[4]. Once the name is cleared, the index counts again.
    EXPECT_EQ(gm->GetNextLevelData(L, 3), L[3]);
    gm->DEBUGStartLevel.clear();
    EXPECT_EQ(gm->GetNextLevelData(L, 2), L[3]);
}

TEST_F(LevelListTest, ContinuousAndPreviousIndicesByVipFlag) {
    GameManager* gm = MakeController(Six());
    ABTest2_4_0DataManager::level_selection = 0;
    // With the switch off the index is counted from the list: the six levels before 6 hold two VIP
    // and four ordinary ones.
    EXPECT_EQ(gm->GetContinuousIndex(6, true), 2);
    EXPECT_EQ(gm->GetContinuousIndex(6, false), 4);
    EXPECT_EQ(gm->GetFirstPreviousGlobalIndex(4, true), 2);
    // No VIP level comes before index 2, and the answer is then 0, not a negative value.
    EXPECT_EQ(gm->GetFirstPreviousGlobalIndex(2, true), 0);
    ABTest2_4_0DataManager::level_selection = 1;
    // With the switch on the answer comes from the stored counter: 5, where counting through the
    // list would give 2.
    gm->SetCountersForTests(5, 0, 0);
    EXPECT_EQ(gm->GetContinuousIndex(6, true), 5);
}

}  // namespace
