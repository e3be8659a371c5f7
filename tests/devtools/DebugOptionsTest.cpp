// The debug panel's own entries that act without a running level: switches, stored remote values, the
// green boards and clearing the save.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devtools/DebugOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Instructions.h"
#include "game/stage/Portrait.h"
#include "meta/DisplayShelfUtility.h"
#include "services/startup/switches/NotficationABTest.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"
#include "ui/UIManager.h"

namespace {

using engine::PlayerPrefs;

// Drives the debug panel through the path strings of its entries and checks what each leaves in
// game statics, PlayerPrefs, scene objects or on disk. The constructor redirects saves to a
// private temporary folder, empties the preferences, creates a world and then registers the
// entries, so every fixture test starts without stored values. The panel, the preferences and the
// game's statics are shared by the whole process, so a static changed by one test keeps its value
// for the next. The test-group check at the end works on statics alone and does without the
// fixture.
class DebugOptionsTest : public ::testing::Test {
protected:
    DebugOptionsTest() {
        // Process id and test name together keep parallel runs out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("debugoptions_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The path is set before Reload so the preferences are read from this folder; DeleteAll
        // then drops whatever is still held.
        engine::Paths::SetPersistentDataPath(dir_.string());
        PlayerPrefs::Reload();
        PlayerPrefs::DeleteAll();
        world_ = std::make_unique<engine::World>();
        engine::DebugPanel::Instance().Initialize();
        DebugOptions::OnStartup();
    }
    ~DebugOptionsTest() override {
        // The world goes before the folder, so anything its objects do while being destroyed still
        // finds the folder there.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }
    static engine::DebugPanel& Panel() { return engine::DebugPanel::Instance(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(DebugOptionsTest, ARemoteFieldShowsTheLiveStaticUntilAValueIsStored) {
    // Read from the statics instead of written as constants, so the test holds whatever their
    // defaults are.
    const int shopLevel = UIManager::MinLevelForShop;
    const float strength = SculptRemoteTuning::MoldingStrengthScale;
    const bool mask = PaintingStep::UseVisualMask;
    EXPECT_EQ(Panel().GetValue("Remote Config/shopl"), engine::DebugValue(shopLevel));
    EXPECT_EQ(Panel().GetValue("Remote Config/moldstrength"), engine::DebugValue(strength));
    EXPECT_EQ(Panel().GetValue("Remote Config/visualmask"), engine::DebugValue(mask));

    ASSERT_TRUE(Panel().SetValue("Remote Config/shopl", 3));
    ASSERT_TRUE(Panel().SetValue("Remote Config/moldstrength", 0.5f));
    // The opposite of the live value is sure to differ from it, so the next read shows whether the
    // stored value took over.
    ASSERT_TRUE(Panel().SetValue("Remote Config/visualmask", !mask));
    EXPECT_EQ(Panel().GetValue("Remote Config/shopl"), engine::DebugValue(3));
    EXPECT_EQ(Panel().GetValue("Remote Config/moldstrength"), engine::DebugValue(0.5f));
    EXPECT_EQ(Panel().GetValue("Remote Config/visualmask"), engine::DebugValue(!mask));
    // Only recorded: the game keeps running on its statics.
    EXPECT_EQ(UIManager::MinLevelForShop, shopLevel);
    EXPECT_EQ(SculptRemoteTuning::MoldingStrengthScale, strength);
    EXPECT_EQ(PaintingStep::UseVisualMask, mask);
    // Bools are stored as ints, and any non-zero int reads as on.
    EXPECT_EQ(PlayerPrefs::GetInt("Remote_visualmask", -1), mask ? 0 : 1);
    // Written past the panel, since setting a bool through it gives 0 or 1 and could not show how
    // a 7 is read.
    PlayerPrefs::SetInt("Remote_visualmask", 7);
    EXPECT_EQ(Panel().GetValue("Remote Config/visualmask"), engine::DebugValue(true));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Remote_moldstrength", 0.f), 0.5f);
}

TEST_F(DebugOptionsTest, ANotificationSwitchSetsItsScheduleAndStoresZeroWhenOff) {
    // A 2 separates this switch from the remote bools, where any non-zero value reads as on.
    NotficationABTest::spacious_notificaitons = 2;
    EXPECT_EQ(Panel().GetValue("_notfications_spacious"), engine::DebugValue(false)) << "only 1 is on";
    ASSERT_TRUE(Panel().SetValue("_notfications_spacious", true));
    EXPECT_EQ(NotficationABTest::spacious_notificaitons, 1);
    // The spelling is part of the stored key; correcting it in one place would lose the saved
    // value.
    EXPECT_EQ(PlayerPrefs::GetInt("spacious_notificaitons", -1), 1);
    ASSERT_TRUE(Panel().SetValue("_notfications_spacious", false));
    EXPECT_EQ(NotficationABTest::spacious_notificaitons, 0);
    // Off is stored as an explicit 0 and the key stays, so a chosen "off" can be told from no
    // choice at all.
    EXPECT_TRUE(PlayerPrefs::HasKey("spacious_notificaitons"));
    EXPECT_EQ(PlayerPrefs::GetInt("spacious_notificaitons", -1), 0);
}

TEST_F(DebugOptionsTest, GreenBoardsCoverPortraitsAndOneMoreInstructionImageAPress) {
    auto* canvas = engine::ui::CreateCanvas("Boards");
    auto* raw =
        engine::GameObject::Create("Note", canvas->GetTransform())->AddComponent<engine::ui::RawImage>();
    // The two portraits cover both ways of showing one: this one through a RawImage, the board
    // through a named texture of its renderer's material.
    auto* notePortrait = raw->GetGameObject()->AddComponent<Game::Portrait>();
    notePortrait->rawImage = raw;

    auto* board = engine::GameObject::Create("Board");
    auto* renderer = board->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    // The renderer gets a bare pointer, so the shared_ptr above has to live through the checks.
    renderer->SetSharedMaterial(material.get());
    auto* boardPortrait = board->AddComponent<Game::Portrait>();
    boardPortrait->image = renderer;
    boardPortrait->portraitMaterialTexture = "_Portrait";

    engine::ui::Text* text = engine::ui::CreateText(canvas->GetTransform(), "Make a bride!");
    auto* todo = text->GetGameObject()->AddComponent<Game::Instructions>();
    todo->text = text;

    ASSERT_TRUE(Panel().Invoke("UA/GreenPortrait"));
    engine::Texture2D* green = DebugOptions::GreenTexture();
    EXPECT_EQ(green->GetWidth(), 4);
    // The far corner of the 4-wide texture, so the fill must reach past the first texel.
    EXPECT_EQ(green->GetPixel32(3, 3), engine::Color32(0, 255, 0, 255));
    // Pointer equality: both portraits show the one texture GreenTexture returns, not copies of
    // it.
    EXPECT_EQ(raw->GetTexture(), green);
    EXPECT_EQ(material->GetTexture("_Portrait"), green);
    EXPECT_EQ(text->GetText(), "");
    ASSERT_EQ(text->GetTransform()->GetChildCount(), 1);
    auto* cover = text->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(cover->GetName(), "Green image");
    auto* rt = cover->GetComponent<engine::ui::RectTransform>();
    // Anchors at 0 and 1 with no size delta stretch the cover over the whole text rectangle,
    // whatever its size.
    EXPECT_EQ(rt->GetAnchorMin(), engine::Vec2(0.f));
    EXPECT_EQ(rt->GetAnchorMax(), engine::Vec2(1.f));
    EXPECT_EQ(rt->GetSizeDelta(), engine::Vec2(0.f));
    EXPECT_EQ(cover->GetComponent<engine::ui::Image>()->GetColor(), DebugOptions::greenColor);

    ASSERT_TRUE(Panel().Invoke("UA/GreenPortrait"));
    // Setting a portrait's texture again changes nothing, but each press adds another cover under
    // the instruction: one, then two.
    EXPECT_EQ(text->GetTransform()->GetChildCount(), 2);
}

TEST_F(DebugOptionsTest, ClearSaveLeavesNoPreferenceNorShelfRecordBehind) {
    PlayerPrefs::SetInt("Remote_shopl", 3);
    PlayerPrefs::SetInt("coins", 500);
    // Puts the values on disk first; without it the check after the final Reload would pass even
    // if the clear touched memory alone.
    PlayerPrefs::Save();
    const std::filesystem::path shelf = DisplayShelfUtility::DicPath();
    // A subfolder and a file inside the shelf mean that it has to be removed with its contents,
    // since a plain remove fails on a folder that isn't empty.
    std::filesystem::create_directories(shelf / "0123");
    std::ofstream(shelf / "data.json") << "{}";

    ASSERT_TRUE(Panel().Invoke("Utilities/ClearSave"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Remote_shopl"));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(std::filesystem::exists(shelf));
    // What is stored on disk is gone too, not only what this run holds.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(DebugOptionsTest, UnlockEverythingUnlocksEveryListedItem) {
    engine::GameObject* go = engine::GameObject::Create("UnlockManager");
    // Kept inactive while the list is filled, so the component wakes with its data in place.
    go->SetActive(false);
    auto* m = go->AddComponent<UnlockManager>();
    // Two empty groups come before the one with an item, so unlocking has to walk past them.
    m->allUnlocks.assign(3, {});
    m->allUnlocks[2].unlocks.push_back({"gift", UnlockManager::UnlockType::LockedUntilMet, false, {}});
    go->SetActive(true);
    // Cleared first because the static may already be true from earlier code, which would make the
    // last check pass by itself.
    PaintingStep::AddAdditionalItems = false;
    ASSERT_TRUE(Panel().Invoke("Cheating/UnlockEverything"));
    EXPECT_EQ(PlayerPrefs::GetInt("gift", 0), UnlockManager::itemUnlockedSaveValue);
    EXPECT_TRUE(m->DEBUGEverythingUnlocked);
    EXPECT_TRUE(PaintingStep::AddAdditionalItems);
}

TEST(DebugOptionsGroup, TheTestGroupMovesItsSwitches) {
    DebugOptions::SetABTestGroup(ABTest320Group::E);
    EXPECT_EQ(DebugOptions::ABTestGroup(), ABTest320Group::E);
    EXPECT_TRUE(ABTest_3_2_0::NewLevelIsList);
    EXPECT_FALSE(ABTest_3_2_0::NewSculptingGems);
    // Going back to Base shows that the switch is turned off again, and leaves the shared statics
    // in the Base state for later tests.
    DebugOptions::SetABTestGroup(ABTest320Group::Base);
    EXPECT_FALSE(ABTest_3_2_0::NewLevelIsList);
}

}  // namespace
