/*
 * Gives each test its own data folder and World, and gives it helpers to start the game and wait
 * for it. The FlowTest constructor sets paths, preferences, content root and static switches first
 * and creates the World last, so whatever wakes up in it finds them ready. A test then usually
 * calls BootMain for the first level and RunUntil for later builds. Relaunch swaps the World but
 * keeps the saved data.
 */
#pragma once
// Shared set-up of the game-flow tests: a fresh world, preferences in a scratch folder, the small test
// content pack, and every static switch back at its built-in value.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/Step.h"
#include "game/stage/Customers.h"
#include "game/stage/Pause.h"
#include "meta/DailyRewardUI.h"
#include "meta/GameAuctionManager.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelUnitManger.h"
#include "meta/RevengeManager.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

// A step for tests and the test content pack: progress is set from outside.
class FlowTestStep : public Game::Step {
public:
    float progress = 0.f;
    bool automatic = false;
    bool acceptsActivation = true;
    bool canGoNow = true;
    // These counters go up once per call of the matching hook, so a test can tell a missed call
    // from a repeated one.
    int inits = 0;
    int allFinished = 0;
    int blendsDone = 0;

    void InitWith(Game::Level* l, const Game::Level::Override* o, engine::GameObject* r) override {
        ++inits;
        Game::Step::InitWith(l, o, r);
    }
    float GetProgression() override { return progress; }
    // The score depends on the inherited wasEnabled flag, so a step that was skipped gives -1 and
    // can be told from one that ran.
    int GetScore() override { return wasEnabled ? 100 : -1; }
    bool AcceptsActivation(engine::GameObject*) override { return acceptsActivation; }
    bool GoesAutomaticallyToNextStep() override { return automatic; }
    bool CanGoToNextStepNow() override { return canGoNow; }
    void AllStepsFinished() override { ++allFinished; }
    void CameraBlendDone() override { ++blendsDone; }
    bool CanShowEndEmoji() override { return false; }
};

namespace flow_test {

inline std::string PackRoot() {
    // The two literals are joined at compile time, so the build must define GAME_SOURCE_DIR as a
    // quoted string.
    return GAME_SOURCE_DIR "/content/tests/flowpack";
}

// Statics outlive a test, so a switch that a test changes needs a line here or its value leaks
// into the next test. Not all defaults are zero: level_selection, stickers_step and
// step_complete_emoji start at 1.
inline void ResetStatics() {
    using Game::GameManager;
    GameManager::tuning = {};
    GameManager::levelKind = {};
    ABTest2_4_0DataManager::level_selection = 1;
    ABTest2_4_0DataManager::stickers_step = 1;
    ABTest2_6_0DataManager::rearrange_levels = 0;
    ABTest3_0_0::bake_clay = 0;
    ABTest2_8_0::step_complete_emoji = 1;
    ABTest2_8_0::step_complete_word_anim = 0;
    ABTest_3_2_0::NewLevelIsList = ABTest_3_2_0::NewSculptingGems = false;
    ABTest_3_2_0::ResortingFirstFiveLevels = ABTest_3_2_0::AddProcessMark = false;
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    ABTest_3_2_0::ResetCachedPath();
    RepairSculptureUtility::Reset();
    RepairSculptureUtility::DebugRepeatCustomer = false;
    Pause::ResetForTests();
}

class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        // Process id and test name together keep test processes running side by side apart, for
        // example flowtest_4242_GlobalIndexMapping. A folder left over under the same name is
        // wiped first.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("flowtest_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        // The path must be set before the reload, or the preferences would be read from, and then
        // deleted in, another folder.
        engine::Paths::SetPersistentDataPath(dataDir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(PackRoot());
        ResetStatics();
        world_ = std::make_unique<engine::World>();
    }
    ~FlowTest() override {
        // The World goes first, while the content root and the data folder its objects may still
        // use are in place.
        world_.reset();
        engine::Content::SetRoot("");
        std::filesystem::remove_all(dataDir_);
    }
    // A fresh process on the same saved data.
    void Relaunch() {
        // Unlike the constructor this neither empties the folder nor deletes the preferences. The
        // content root also stays as the test set it.
        world_.reset();
        engine::PlayerPrefs::Reload();
        ResetStatics();
        world_ = std::make_unique<engine::World>();
    }
    // The reference is good only until Relaunch, which destroys this World and makes another.
    engine::World& world() { return *world_; }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace flow_test

namespace flow_test {

// Loads the level tables and the main scene of the pack, then runs frames until the first build lands.
inline Game::GameManager* BootMain(engine::World& w, int maxFrames = 30) {
    // The tables come before the scene because GameManager builds its level list from them as it
    // wakes up.
    ABTest_3_2_0::InstallLevelTableSources();
    GLDManager::Instance()->Retain();
    engine::SceneManager::LoadScene("main");
    Game::GameManager* gm = Game::GameManager::inst;
    // Stops at once when the scene brought no manager, and after maxFrames (half a second by
    // default) when no level lands. The caller therefore has to check the result for null.
    for (int i = 0; i < maxFrames && gm && (gm->IsBuilding() || !gm->GetLevel()); ++i)
        w.Step(1.f / 60.f);
    return Game::GameManager::inst;
}

// Runs frames until the condition holds; false when it never did.
template <class F>
bool RunUntil(engine::World& w, F cond, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame. The check
        // after the loop covers the last frame.
        if (cond()) return true;
        w.Step(1.f / 60.f);
    }
    return cond();
}

}  // namespace flow_test
