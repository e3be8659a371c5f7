// The level asset's override, its parts, the list entries and the repair entry; the desk set-up.

#include <gtest/gtest.h>

#include "engine/content/AssetBundle.h"
#include "engine/core/DataAsset.h"
#include "game/flow/Desk.h"
#include "tests/game/flow/FlowFixture.h"

using Game::GameManager;
using Game::Level;
using Game::LevelData;

namespace {

class LevelAssetTest : public flow_test::FlowTest {
protected:
    // A level with a single part whose body part is left at its default, which GetPart finds as
    // Head. Override parts made the same way therefore match it.
    Level* MakeLevel() {
        Level* l = engine::DataAsset::CreateInstance<Level>();
        Level::PartInfo head;
        head.placeTitle = "own";
        head.visualMaskCutoff = 0.5f;
        l->parts.push_back(head);
        l->request = "req";
        l->customerResource = "cust";
        return l;
    }
};

TEST_F(LevelAssetTest, InactiveOrMissingOverrideChangesNothingUnlessForced) {
    Level* l = MakeLevel();
    Level::Override o;
    o.request = "new";
    // Three ways in: no override at all does nothing even when forced, an inactive one does
    // nothing unforced, and the same inactive one is applied once forced.
    EXPECT_TRUE(l->ApplyOverride(nullptr, true).empty());
    EXPECT_TRUE(l->ApplyOverride(&o, false).empty());
    EXPECT_EQ(l->request, "req");
    l->ApplyOverride(&o, true);
    EXPECT_EQ(l->request, "new");
}

TEST_F(LevelAssetTest, OverrideCopiesTextsScalesAndMatchingParts) {
    Level* l = MakeLevel();
    Level::Override o;
    o.active = true;
    o.todo = "todo2";
    // Spaces and capitals are deliberate: the name must arrive trimmed and in lower case, as
    // customer_b.
    o.customerResource = "  Customer_B ";
    // This one flag lets both molding values through. The paint brush scale isn't overridden and
    // stays at 1.
    o.overrideMoldingScale = true;
    o.moldingScale = 2.f;
    o.moldingStrengthScale = 3.f;
    o.overridePortrait = true;  // with no bundle named: the portrait goes
    Level::PartInfo repl;
    repl.placeTitle = "theirs";
    repl.secondaryPlaceTitle = "second";
    // Must not arrive: the cut-off is taken over only along with a named paint mask, and this
    // override names none.
    repl.visualMaskCutoff = 0.1f;
    o.parts.push_back(repl);
    auto bundles = l->ApplyOverride(&o, false);
    EXPECT_TRUE(bundles.empty());
    EXPECT_EQ(l->todo, "todo2");
    EXPECT_EQ(l->customerResource, "customer_b");
    EXPECT_FLOAT_EQ(l->moldingScale, 2.f);
    EXPECT_FLOAT_EQ(l->moldingStrengthScale, 3.f);
    EXPECT_FLOAT_EQ(l->paintBrushScale, 1.f);
    EXPECT_EQ(l->portrait.Get(), nullptr);
    ASSERT_NE(l->GetPart(Game::BodyPart::Head), nullptr);
    EXPECT_EQ(l->GetPart(Game::BodyPart::Head)->placeTitle, "theirs");
    EXPECT_EQ(l->GetPart(Game::BodyPart::Head)->secondaryPlaceTitle, "second");
    // Without a paint-mask bundle the mask colour and cut-off stay.
    EXPECT_FLOAT_EQ(l->GetPart(Game::BodyPart::Head)->visualMaskCutoff, 0.5f);
}

TEST_F(LevelAssetTest, SculptZonesAreReplacedWholeOnlyWhenTheOverrideSaysSo) {
    using Zones = std::vector<Level::SculptZone>;
    // Two zones against one in the override, so merging the lists would show up as a wrong size.
    const Zones own = {{"Nose", {0, 0, -0.1f}}, {"Ear", {0.1f, 0, 0}}};
    struct Case {
        const char* name;
        bool overrideZones;
        Zones theirs;
        Zones expected;
    };
    const Case cases[] = {
        {"flag off keeps the level's zones", false, {{"Chin", {0, -1, 0}}}, own},
        {"flag on replaces them", true, {{"Chin", {0, -1, 0}}}, {{"Chin", {0, -1, 0}}}},
        {"flag on with none clears them", true, {}, {}},
    };
    for (const Case& c : cases) {
        // ApplyOverride changes the level in place, so each case needs a new one.
        Level* l = MakeLevel();
        l->parts[0].sculptZones = own;
        Level::Override o;
        o.active = true;
        o.overrideSculptZones = c.overrideZones;
        Level::PartInfo repl;
        repl.sculptZones = c.theirs;
        o.parts.push_back(repl);
        l->ApplyOverride(&o, false);
        const Zones& got = l->GetPart(Game::BodyPart::Head)->sculptZones;
        // An assert, because the loop below indexes both lists by the same position.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].tag, c.expected[i].tag) << c.name;
            EXPECT_EQ(got[i].offset, c.expected[i].offset) << c.name;
        }
    }
}

TEST_F(LevelAssetTest, MissingOverrideBundlesAreLoggedAndSkipped) {
    Level* l = MakeLevel();
    Level::Override o;
    o.active = true;
    o.portraitOverride = "No_Such_Portrait";
    // Naming a mask is enough for the part's cut-off to be taken over, even though the bundle
    // can't be loaded: 0.5 becomes 0.25 below.
    o.overridePaintMask = "no_mask";
    Level::PartInfo repl;
    repl.visualMaskCutoff = 0.25f;
    o.parts.push_back(repl);
    engine::Log::Capture log;
    auto bundles = l->ApplyOverride(&o, false);
    // The returned list holds bundles that were really loaded, so a failed name leaves no null
    // entry behind.
    EXPECT_TRUE(bundles.empty());
    EXPECT_TRUE(log.Contains("Couldn't load asset bundle: "));
    // The log shows the name in lower case, so the bundle name was normalised before the lookup.
    EXPECT_TRUE(log.Contains("no_such_portrait"));
    EXPECT_FLOAT_EQ(l->GetPart(Game::BodyPart::Head)->visualMaskCutoff, 0.25f);
}

TEST_F(LevelAssetTest, EntriesNamesCopiesAndLabels) {
    LevelData d;
    d.levelResource = "bundle_x";
    // With no name set, the bundle name stands in for it.
    EXPECT_EQ(d.GetName(), "bundle_x");
    EXPECT_EQ(d.EditorLabel(), "UNASSIGNED");
    d.scene = "steps_Polish";
    d.vip = true;
    d.isShowIceUI = false;
    d.levelOverride.request = "r";
    // The label needs a scene, or it reads UNASSIGNED. From steps_Polish it shows only POLISH, in
    // capitals, and the VIP mark comes last.
    EXPECT_EQ(d.EditorLabel(), "bundle_x [POLISH] ** VIP **");
    LevelData c = d.DeepCopy();
    // Not carried over by DeepCopy: false in the source, true in the copy. The override and the
    // VIP flag are carried over.
    EXPECT_TRUE(c.isShowIceUI);
    EXPECT_EQ(c.levelOverride.request, "r");
    EXPECT_TRUE(c.vip);
}

TEST_F(LevelAssetTest, RepairEntryByStoredPieces) {
    auto* features = engine::DataAsset::CreateInstance<Game::LevelFeatureDataSO>();
    auto* list = engine::DataAsset::CreateInstance<Game::LevelListDataSO>();
    list->levels.resize(3);
    for (int i = 0; i < 3; ++i)
        list->levels[static_cast<size_t>(i)].name = "r" + std::to_string(i);
    features->Level_RepairSculptures = list;
    struct Case {
        int count;
        bool debug;
        // A count of 2 picks the first entry and 4 the second, while 3 and 0 both pick the third.
        // The debug flag beats the count: 2 gives r0 without it and r2 with it.
        const char* name;
    } cases[] = {{2, false, "r0"}, {4, false, "r1"}, {3, false, "r2"}, {0, false, "r2"}, {2, true, "r2"}};
    for (const auto& c : cases) {
        RepairSculptureUtility::SculptDB().historyCount = c.count;
        RepairSculptureUtility::DebugRepeatCustomer = c.debug;
        ASSERT_NE(features->repairSculptures(), nullptr);
        EXPECT_EQ(features->repairSculptures()->name, c.name) << c.count;
    }
    // A list too short is reported instead of read past its end.
    list->levels.resize(1);
    // A count of 3 asks for index 2 in a list that now has one entry, so the answer must be null.
    // The debug flag is cleared because the last case left it on.
    RepairSculptureUtility::SculptDB().historyCount = 3;
    RepairSculptureUtility::DebugRepeatCustomer = false;
    engine::Log::Capture log;
    EXPECT_EQ(features->repairSculptures(), nullptr);
}

TEST_F(LevelAssetTest, RearrangedListSwitch) {
    auto* features = engine::DataAsset::CreateInstance<Game::LevelFeatureDataSO>();
    auto* control = engine::DataAsset::CreateInstance<Game::LevelListDataSO>();
    auto* test = engine::DataAsset::CreateInstance<Game::LevelListDataSO>();
    features->Level_Control = control;
    features->Level_ABTest = test;
    // Compares addresses: levels() hands out the chosen list itself, not a copy, and looks at the
    // switch again on each call.
    EXPECT_EQ(features->levels(), &control->levels);
    ABTest2_6_0DataManager::rearrange_levels = 1;
    EXPECT_EQ(features->levels(), &test->levels);
    ABTest2_6_0DataManager::rearrange_levels = 0;
}

TEST_F(LevelAssetTest, LevelCopiesComeFromTheBundleAndSurpriseLoopsHideThePortrait) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    Level* copy = gm->GetLevel();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPart(Game::BodyPart::Head)->placeTitle, "alpha_title");
    // Beyond the first pass with the level-selection switch off, loops use the looped texts and customers.
    ABTest2_4_0DataManager::level_selection = 0;
    gm->surpriseLoops = true;
    // Lets the build debounce pass, as a request made too soon after the first build wouldn't
    // count.
    world().RunFor(0.5f);
    gm->CreateLevel(2, false, false);  // level 0 again, in its second pass
    // CreateLevel only starts the build, so the level may be read only after the manager says it
    // has finished.
    ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    int li = 0, loops = 0;
    gm->GetLevelIndex(2, li, loops);
    EXPECT_EQ(loops, 1);
    copy = gm->GetLevel();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->request, "surprise_request");
    EXPECT_EQ(copy->todo, "surprise_todo");
    EXPECT_TRUE(copy->showPortrait);
    EXPECT_EQ(copy->customerResource, "customer_a");  // loaded level 2 of two loop customers
    // The stored asset itself is untouched.
    EXPECT_EQ(gm->GetLevelBundle()->LoadAsset<Level>(gm->GetLevelData()->levelResource)->request,
              gm->GetLevelData()->levelResource == "level_alpha" ? "alpha_request" : "beta_request");
}

TEST_F(LevelAssetTest, DeskStandsFollowTheLevelKind) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    auto* desk = engine::FindObjectOfType<Game::Desk>();
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->m_stand->IsActiveSelf());
    EXPECT_FALSE(desk->Cube->IsActiveSelf());
    // Changing the mode does nothing to the desk by itself; Fresh reads it again and swaps the
    // stand for the cube. GetLevel returns the running copy, so the stored asset keeps its mode.
    gm->GetLevel()->levelMode = Game::ELevelMode::Ice_Sculpt;
    desk->Fresh();
    EXPECT_FALSE(desk->m_stand->IsActiveSelf());
    EXPECT_TRUE(desk->Cube->IsActiveSelf());
    EXPECT_FALSE(desk->DynamicCube->IsActiveSelf());
}

}  // namespace

namespace {

TEST_F(LevelAssetTest, FirstLevelTakesTheNewFirstLevelOverrideUnderTheListTests) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetLevel()->request, "alpha_request");  // switches off: its own texts
    // The entry's name and the switch are both changed before CreateLevel, because the build is
    // what picks the override. The build in BootMain ran with the switch off and kept
    // alpha_request.
    gm->GetLevels()[0]->name = "hulk";
    ABTest_3_2_0::NewLevelIsList = true;
    world().RunFor(0.5f);
    gm->CreateLevel(GameManager::SequenceMode::Menu);
    ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetLevel()->request, "new_first_request");
    EXPECT_TRUE(gm->GetLevels()[0]->levelOverride.active);  // the shared entry keeps it for the run
}

}  // namespace
