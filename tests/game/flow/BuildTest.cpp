// Building levels from the test content pack: landing states, debounce, entry choice, lip filler.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/flow/Desk.h"
#include "game/flow/Instructions.h"
#include "game/flow/Steps.h"
#include "game/scenes/SceneLoader.h"
#include "game/stage/Shop.h"
#include "services/rewards/Rewarder.h"
#include "services/skills/Skills.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/AndroidBackButton.h"

using Game::GameManager;
using State = Game::GameManager::State;
using Mode = Game::GameManager::SequenceMode;
using flow_test::BootMain;
using flow_test::RunUntil;

namespace {

// Boots the main scene through the flow fixture, drives GameManager through builds and checks what
// they land on: state, level entry, scenes, bundles and SceneLoader's busy count. A build runs
// over several frames, so a test asks for one with CreateLevel or a wrapper such as Restart, runs
// the world until IsBuilding is false and then looks. Tests often let half a second pass before
// asking, because a request too close to the last build is dropped. GameManager's events and flags
// are static, so tests remove their listeners and put back some flags themselves.
class BuildTest : public flow_test::FlowTest {};

TEST_F(BuildTest, FirstRunLandsInPlayingAndALaterRunInMenu) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetState(), State::Playing);
    EXPECT_EQ(gm->GetLoadedLevel(), 0);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "alpha");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_alpha");
    EXPECT_EQ(gm->GetLoadedEnvironment(), "studio");
    ASSERT_NE(gm->GetSteps(), nullptr);
    EXPECT_TRUE(gm->GetSteps()->IsStarted());
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), 0);
    // Entering play releases unused assets; the level copy and its bundle stay.
    world().RunFrames(3);
    EXPECT_NE(gm->GetLevel(), nullptr);
    EXPECT_NE(gm->GetLevelBundle(), nullptr);

    // Must be saved before Relaunch, so that the second boot finds a level number above zero. It
    // is all the test changes between the two boots, and it turns a landing in Playing with
    // running steps into one in Menu with steps not yet started.
    engine::PlayerPrefs::SetInt("lev", 1);
    engine::PlayerPrefs::Save();
    Relaunch();
    gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetState(), State::Menu);
    EXPECT_FALSE(gm->GetSteps()->IsStarted());
}

TEST_F(BuildTest, SetupFillsTheStudio) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // The table's scene wins over the designer's, and level one has a to-do board.
    EXPECT_EQ(gm->GetLevels()[1]->scene, "steps_beta");
    auto* board = engine::FindObjectOfType<Game::Instructions>(true);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->GetGameObject()->IsActiveSelf());
    // Notepad portraits show for a notepad level, the other kind hides.
    auto activeByName = [](const std::string& name) {
        // Gives 1 for active, 0 for inactive and -1 when no object has the name, so an expected 0
        // also proves that the object exists. Inactive objects are searched too, and the first
        // match decides.
        for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->GetGameObject()->GetName() == name) return t->GetGameObject()->IsActiveSelf() ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(activeByName("NotepadPortrait"), 1);
    EXPECT_EQ(activeByName("WallPortrait"), 0);
    // Only the studio and the main scene light the game.
    EXPECT_EQ(activeByName("StudioLight"), 1);
    EXPECT_EQ(activeByName("MainLight"), 1);
    EXPECT_EQ(activeByName("StepLight"), 0);
    ASSERT_NE(gm->GetCustomers(), nullptr);
    EXPECT_FALSE(gm->GetCustomers()->GetGameObject()->IsActiveSelf());
    ASSERT_NE(gm->GetShop(), nullptr);
    EXPECT_TRUE(gm->GetShop()->IsInitialised());
    // Compares pointers: the sequencer must hold the very level the manager holds, not another
    // copy with the same contents.
    EXPECT_EQ(gm->GetSteps()->GetCurrentLevel(), gm->GetLevel());
    EXPECT_EQ(gm->GetLevel()->request, "alpha_request");
}

TEST_F(BuildTest, BuildsCloserThanTheDebounceAreDropped) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // Moves past the debounce window of the build made by the boot, so that the first request
    // below counts.
    world().RunFor(0.5f);
    int shown = 0;
    auto token = GameManager::OnShowLevel.Add([&](int) { ++shown; });
    gm->CreateLevel(Mode::Menu);
    world().RunFor(0.1f);
    // Comes 0.1 s after the request before it and is dropped, not queued: shown is 1 after both,
    // and reaches 2 only with the further request made after another half second.
    gm->CreateLevel(Mode::Menu);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    world().RunFor(0.5f);
    EXPECT_EQ(shown, 1);
    gm->CreateLevel(Mode::Menu);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(shown, 2);
    // The listener writes to a local variable by reference, so it has to go before the test
    // returns.
    GameManager::OnShowLevel.Remove(token);
}

TEST_F(BuildTest, ABackPressJustAfterABuildStillLeavesTheLevel) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    auto* back = engine::GameObject::Create("BackKey")->AddComponent<Game::AndroidBackButton>();
    world().RunFor(0.5f);
    // Taken before the build is asked for, so the time measured below covers the whole build. If
    // that took longer than the debounce, the press would fall outside the guard and the test
    // would prove nothing, which is why it is asserted.
    const double asked = engine::Time::RealtimeSinceStartupAsDouble();
    gm->CreateLevel(Mode::Play);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding() && gm->GetState() == State::Playing; }));
    // The press comes inside the repeat guard of the build just made.
    ASSERT_LT(engine::Time::RealtimeSinceStartupAsDouble() - asked, GameManager::kBuildDebounceSeconds);
    // The key goes down for one step and up for the next, so the game sees a complete press. The
    // press alone must lead to the menu; nothing else here asks for a build.
    world().GetInputFeed().KeyDown(engine::Key::Escape);
    world().Step(1.f / 60.f);
    world().GetInputFeed().KeyUp(engine::Key::Escape);
    world().Step(1.f / 60.f);
    EXPECT_TRUE(back->pressedBack);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding() && gm->GetState() == State::Menu; }));
    // The flag goes up with the press and must be down again once the menu is reached, or the
    // press would still count as pending.
    EXPECT_FALSE(back->pressedBack);
}

TEST_F(BuildTest, AnAbandonedBuildGivesBackItsBusyCount) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    world().RunFor(0.5f);
    gm->CreateLevel(Mode::Menu);
    // One step puts the build under way, and the assert after it proves so; otherwise Restart
    // would have nothing to abandon.
    world().Step(1.f / 60.f);
    ASSERT_TRUE(gm->IsBuilding());
    gm->Restart();  // abandons the running build
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    world().RunFrames(5);
    // Zero means that the abandoned build and its replacement have both returned what they took. A
    // count lost by the first would show here as a loader that stays busy.
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), 0);
    // Playing, not Menu: the restart decides the landing, and the Menu build it cut short has no
    // late say.
    EXPECT_EQ(gm->GetState(), State::Playing);
    EXPECT_TRUE(Game::SceneLoader::inst->isSceneLoaded("steps_alpha"));
}

// Whoever shows a build (the loading sign) hears its start and its end, however it ends.
TEST_F(BuildTest, EveryBuildIsHeardStartingAndEnding) {
    // The before hook runs ahead of the request, the during hook one step into the build. The
    // heard list is the exact sequence expected from OnBuildingChanged, true for a start and false
    // for an end. With a restart the first build must end before the second starts, so the list is
    // true, false, true, false and not true, true, false.
    struct Case {
        const char* name;
        std::function<void(GameManager*)> before, during;
        std::vector<bool> heard;
    };
    const auto none = [](GameManager*) {};
    const std::vector<Case> cases = {
        {"it lands", none, none, {true, false}},
        {"a restart replaces it", none, [](GameManager* gm) { gm->Restart(); }, {true, false, true, false}},
        {"its manager goes",
         none,
         [](GameManager* gm) { engine::Destroy(gm->GetGameObject()); },
         {true, false}},
        // Last: the level table it edits may outlive a relaunch.
        {"its bundle is missing",
         [](GameManager* gm) {
             gm->GetLevels()[1]->levelResource = "level_missing";
             LevelSelectionManager::inst->SelectionScreenLevel = 1;
         },
         none,
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        GameManager* gm = BootMain(world());
        ASSERT_NE(gm, nullptr);
        world().RunFor(0.5f);
        c.before(gm);
        std::vector<bool> heard;
        // Added only after the boot has finished, since the boot's own build would put extra
        // entries into the list.
        auto token = GameManager::OnBuildingChanged.Add([&](bool on) { heard.push_back(on); });
        gm->CreateLevel(Mode::Menu);
        world().Step(1.f / 60.f);
        c.during(gm);
        // One case destroys the manager, so the wait goes through the static inst instead of gm,
        // and a null inst counts as finished.
        RunUntil(world(), [] { return !GameManager::inst || !GameManager::inst->IsBuilding(); });
        // A few more frames give a late or doubled event the chance to show up in the list.
        world().RunFrames(3);
        GameManager::OnBuildingChanged.Remove(token);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(BuildTest, AStoppedBuildGivesBackItsBusyCountOnlyOnce) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    world().RunFor(0.5f);
    // The value the count has to come back to, read while no build is running.
    const int idle = Game::SceneLoader::inst->GetBusyCount();
    gm->CreateLevel(Mode::Menu);
    world().Step(1.f / 60.f);
    ASSERT_TRUE(gm->IsBuilding());
    // Two state changes that stop what runs: the second has no build left to give back.
    engine::Log::Capture log;
    gm->SetState(State::Menu, true, true);
    // The first call has already stopped the build and returned its count. Returning it again here
    // would push the count below its idle value, which the log check and the comparison with idle
    // would both catch.
    gm->SetState(State::Menu, true, true);
    EXPECT_FALSE(gm->IsBuilding());
    world().RunFor(0.5f);  // a scene load already under way gives back its own count
    EXPECT_FALSE(log.Contains("busy count mismatch"));
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), idle);
    gm->CreateLevel(Mode::Menu);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    world().RunFrames(5);
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), idle) << "a later build still balances its count";
}

TEST_F(BuildTest, SameEnvironmentIsNotReloaded) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // The address is kept for comparison: finding the same Scene pointer after the build shows
    // that the studio stayed loaded.
    engine::Scene* studio = engine::SceneManager::GetSceneByName("studio");
    world().RunFor(0.5f);
    gm->CreateLevel(Mode::Menu);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("studio"), studio);
    // The old level's bundle waits for the next Play to be released.
    EXPECT_EQ(gm->BundlesToUnload().size(), 1u);
    gm->Play();
    EXPECT_TRUE(gm->BundlesToUnload().empty());
}

TEST_F(BuildTest, RepairLevelOnlyInMenuMode) {
    // The customer database has to be filled and marked ready before the boot, because the build
    // made during the boot already picks the repair entry.
    RepeatCustomerDB& db = RepairSculptureUtility::SculptDB();
    RepeatCustomerData stored;
    stored.id = 1;
    stored.levelIndex = 1;
    stored.levelResource = "level_alpha";
    db.models.push_back(stored);
    db.RepeatCustomerReady = true;
    db.historyCount = 2;  // the first repair entry
    engine::PlayerPrefs::SetInt("lev", 3);
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(GameManager::isRepairSculptures);
    // A repair entry is a mix. The stored levelIndex 1 gives the table entry beta, while the
    // stored levelResource replaces its resource with level_alpha, and the scene that gets loaded
    // is steps_alpha.
    EXPECT_EQ(gm->GetLevelData()->GetName(), "beta");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_alpha");
    EXPECT_EQ(gm->GetLevelData()->levelResource, "level_alpha");

    world().RunFor(0.5f);
    gm->CreateLevel(3, true, false);  // a Play build: the selected level
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    // The database is still ready and unchanged, so it is the kind of build that turns the repair
    // off.
    EXPECT_FALSE(GameManager::isRepairSculptures);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "alpha");
}

TEST_F(BuildTest, SelectionPastTheEndBuildsTheFirstLevel) {
    engine::PlayerPrefs::SetInt("lev", 4);
    engine::PlayerPrefs::SetInt("SelectionScreenLevel", 9);
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // The saved 9 is corrected in the selection manager itself and not just ignored for this
    // build, so later readers see 0 as well.
    EXPECT_EQ(LevelSelectionManager::inst->SelectionScreenLevel, 0);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "alpha");
}

TEST_F(BuildTest, LipFillerVariantRule) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    Game::LevelData* beta = gm->GetLevels()[1];
    // For LipFiller_Free_2 the rows fit the rule that a = unskipped + 1 - start must be divisible
    // by every. With start 2 and every 2, unskipped 1 gives 0 and the variant, 2 gives 1 and no
    // variant, 3 gives 2 and the variant again. LipFiller_Free and LipFiller_RV take the variant
    // even at unskipped 2, where that rule says no, and LipFiller_Off refuses it at 1, where the
    // rule says yes.
    struct Case {
        Game::ELipFillerLogicType mode;
        int unskipped, start, every;
        bool expected;
    } cases[] = {
        {Game::ELipFillerLogicType::LipFiller_Free_2, 1, 2, 2, true},
        {Game::ELipFillerLogicType::LipFiller_Free_2, 2, 2, 2, false},
        {Game::ELipFillerLogicType::LipFiller_Free_2, 3, 2, 2, true},
        {Game::ELipFillerLogicType::LipFiller_Free_2, 0, 2, 2, false},  // -1 % 2 == -1
        {Game::ELipFillerLogicType::LipFiller_Free_2, 1, 2, 0, true},   // period 0: only a == 0
        {Game::ELipFillerLogicType::LipFiller_Free_2, 2, 2, 0, false},
        {Game::ELipFillerLogicType::LipFiller_Off, 1, 2, 2, false},
        {Game::ELipFillerLogicType::LipFiller_Free, 2, 2, 2, true},
        {Game::ELipFillerLogicType::LipFiller_RV, 2, 2, 2, true},
    };
    world().RunFor(0.5f);
    for (const auto& c : cases) {
        // The rule's inputs are static and are read while a level is built, so they must all be
        // set before CreateLevel.
        GameManager::NeedLipFiller = c.mode;
        GameManager::LipFillerStartDay = c.start;
        GameManager::LipFillerEveryLevel = c.every;
        gm->SetCountersForTests(1, 1, c.unskipped);
        // Chosen anew for each case, so that every row builds beta and differs only in the rule's
        // inputs.
        LevelSelectionManager::inst->SelectionScreenLevel = 1;
        gm->CreateLevel(Mode::Menu);
        ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
        EXPECT_EQ(gm->GetLevelData(), beta);
        // The variant changes the scene and not the entry: the level data is beta in both
        // outcomes, and only the scene name tells them apart.
        EXPECT_EQ(gm->GetLoadedScene(), c.expected ? "steps_beta_LipFiller" : "steps_beta")
            << static_cast<int>(c.mode) << " " << c.unskipped << " " << c.every;
        // Spaces the next request from this one, so that the debounce does not drop it and leave
        // the previous row's scene in place.
        world().RunFor(0.4f);
    }
    // A level marked to ignore it, or a returning customer, never gets it.
    GameManager::NeedLipFiller = Game::ELipFillerLogicType::LipFiller_Free;
    LevelSelectionManager::inst->SelectionScreenLevel = 0;
    gm->CreateLevel(Mode::Menu);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    // The mode set above gave beta its variant at once, so a plain steps_alpha here shows that the
    // level itself can rule it out.
    EXPECT_EQ(gm->GetLoadedScene(), "steps_alpha");
}

TEST_F(BuildTest, AuctionBuildKeepsTheNextEntry) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // Noted before the auction starts: the auction entry becomes the current one, but the next
    // entry must remain the same pointer, so that normal play can go on where it was.
    Game::LevelData* next = gm->GetNextLevelData();
    ASSERT_NE(next, nullptr);
    world().RunFor(0.5f);
    gm->PlayAuction();
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetLevelData()->GetName(), "auction_alpha");
    EXPECT_EQ(gm->GetNextLevelData(), next);
    EXPECT_EQ(gm->GetState(), State::Playing);
}

TEST_F(BuildTest, MissingLevelBundleAbortsTheBuildWithoutHanging) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // Only the resource name is spoilt. The entry can still be chosen, and the build fails when it
    // comes to load the bundle.
    gm->GetLevels()[1]->levelResource = "level_missing";
    LevelSelectionManager::inst->SelectionScreenLevel = 1;
    world().RunFor(0.5f);
    engine::Log::Capture log;
    gm->CreateLevel(Mode::Menu);
    // The failed build must end by itself; one that kept waiting for its bundle would never let
    // this condition come true.
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_TRUE(log.Contains("Couldn't load level bundle:level_missing"));
    // The boot had a level in place, so null shows that a failed build leaves no level at all
    // instead of the old one.
    EXPECT_EQ(gm->GetLevel(), nullptr);
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), 0);
}

TEST_F(BuildTest, StatesAndTheirEvents) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    std::vector<std::pair<State, State>> seen;
    // Listeners get the new state first and the old one second.
    auto token = GameManager::OnStateChanged.Add([&](State n, State o) { seen.emplace_back(n, o); });
    // The game is already in Playing, so the second argument decides whether a change to the same
    // state is announced. With false nothing is heard; with true one event comes, carrying Playing
    // both as the new and as the old state.
    gm->SetState(State::Playing, false, true);
    EXPECT_TRUE(seen.empty());
    gm->SetState(State::Playing, true, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(State::Playing, State::Playing));
    gm->GoToShop();
    EXPECT_TRUE(gm->isInShop());
    GameManager::OnStateChanged.Remove(token);
}

TEST_F(BuildTest, FinishedStepsEndTheLevelByKind) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // A sequencer that is not the controller's is ignored.
    auto* other = engine::GameObject::Create("OtherSteps")->AddComponent<Game::Steps>();
    // OnFinished is one static event shared by all sequencers, so the manager has to compare the
    // sender with its own steps. Without that, any stray sequencer could end the level.
    Game::Steps::OnFinished.Invoke(other);
    EXPECT_EQ(gm->GetState(), State::Playing);
    // The end of a repair level goes straight to a new build in the menu.
    world().RunFor(0.5f);
    // The flag is set by hand, which makes the running level count as a repair level without the
    // customer data a real one needs.
    GameManager::isRepairSculptures = true;
    Game::Steps::OnFinished.Invoke(gm->GetSteps());
    EXPECT_NE(gm->GetState(), State::EndOfGame);
    // Checked before any frame runs: the flag is cleared while the event is handled, not later
    // when the new build lands.
    EXPECT_FALSE(GameManager::isRepairSculptures);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetState(), State::Menu);
}

TEST_F(BuildTest, StepCollidersComeBackOnlyIfTheyWereOn) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    auto* counter = engine::GameObject::Find("Counter")->GetComponent<engine::Collider>();
    ASSERT_NE(counter, nullptr);
    // Step_Shape switches the studio's colliders off while it runs.
    EXPECT_FALSE(counter->IsEnabled());
    gm->GoToNextStep();
    // Waits for index 1, so the collider is read only after the first step has given way to the
    // next.
    ASSERT_TRUE(RunUntil(world(), [&] { return gm->GetSteps()->GetCurrentStepIndex() == 1; }));
    EXPECT_TRUE(counter->IsEnabled());
}

}  // namespace

namespace {

TEST_F(BuildTest, ClayRevengeAndReplayBuildsPickTheirEntries) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    world().RunFor(0.5f);
    // A clay level takes the clay list entry at the saved index, modulo the list.
    engine::PlayerPrefs::SetInt("ClayLevelsIndex", 3);
    gm->PlayClay();
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetLevelData()->GetName(), "clay_beta");
    // The flag is still set after the clay build and is static, so it is cleared by hand to keep
    // the next build from counting as a clay level.
    GameManager::isClayLevel = false;

    // A revenge level keeps the entry of the build before and lands in Revenge at its end.
    world().RunFor(0.5f);
    // This is the clay_beta entry just built, which the revenge build has to keep instead of
    // picking one from the table.
    Game::LevelData* before = gm->GetLevelData();
    gm->PlayRevenge();
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetLevelData(), before);
    EXPECT_EQ(gm->GetCustomers()->GetCustomer(), nullptr);
    // The end of the steps is announced by hand instead of playing them through. The kind of level
    // then decides the landing: Revenge here, where a repair level goes to a menu build.
    Game::Steps::OnFinished.Invoke(gm->GetSteps());
    EXPECT_EQ(gm->GetState(), State::Revenge);
    GameManager::isRevengeLevel = false;

    // A replay of day 4 rebuilds the level recorded for that day.
    LevelSelectionManager::inst->levelCompleteData.dayToLevel[4] = 1;
    world().RunFor(0.5f);
    // With the last argument true the number is a day and not a level: day 4 was recorded with
    // level 1, which is beta.
    gm->CreateLevel(4, false, true);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetLevelData()->GetName(), "beta");
    EXPECT_EQ(gm->GetState(), State::Revenge);  // no state change for a build without play
}

TEST_F(BuildTest, RestartOfAClayLevelAnnouncesIt) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    std::vector<std::string> started;
    // No level has the number -1, so reading 0 later proves that the event was sent.
    int restarted = -1;
    auto t1 = GameManager::clayLevelStarted.Add([&](std::string how) { started.push_back(how); });
    auto t2 = GameManager::OnRestartLevel.Add([&](int l) { restarted = l; });
    // These two statics are the order that Restart carries out: the first makes the restarted
    // level a clay level and is used up by it, the second is the text handed to the
    // clayLevelStarted listeners.
    GameManager::RestartIsCLayLevel = true;
    GameManager::ClayLevelStartType = "free";
    gm->Restart();
    // The flags and events are checked before any frame runs, so Restart must deal with them
    // itself and not leave them to the build it starts.
    EXPECT_TRUE(GameManager::isClayLevel);
    EXPECT_FALSE(GameManager::RestartIsCLayLevel);
    EXPECT_EQ(started, std::vector<std::string>{"free"});
    EXPECT_EQ(restarted, 0);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetState(), State::Playing);
    GameManager::clayLevelStarted.Remove(t1);
    GameManager::OnRestartLevel.Remove(t2);
}

TEST_F(BuildTest, MenuBuildsAfterDayZeroAskForTheDailyReward) {
    engine::PlayerPrefs::SetInt("lev", 2);
    engine::PlayerPrefs::SetInt("day", 2);
    // The counter is static and may already have been raised by other tests in the same process,
    // so only the difference is compared.
    const int before = DailyRewardUI::checkCalls;
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetState(), State::Menu);
    EXPECT_EQ(DailyRewardUI::checkCalls, before + 1);
}

}  // namespace

namespace {

TEST_F(BuildTest, ASecondControllerReplacesTheFirstAndGetsTheSharedBundle) {
    GameManager* first = BootMain(world());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetSharedBundle(), nullptr);
    engine::Log::Capture log;
    auto* go = engine::GameObject::Create("GM2");
    // The object stays inactive while the component is added, so levelFeatureData is in place
    // before activation starts the manager up.
    go->SetActive(false);
    auto* second = go->AddComponent<GameManager>();
    second->levelFeatureData = engine::FindObjectsOfTypeAll<Game::LevelFeatureDataSO>().front();
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("There was another GameManager in the scene"));
    EXPECT_EQ(GameManager::inst, second);
    // The first controller already holds this bundle. The second must still get it, and without
    // the load error that is checked next.
    EXPECT_NE(second->GetSharedBundle(), nullptr);
    EXPECT_FALSE(log.Contains("Couldn't load shared asset bundle"));
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), 0);
}

TEST_F(BuildTest, MissingSharedBundleIsReportedAndTheGameGoesOn) {
    // There is no BootMain here. The level table is set up by hand so that a manager can start
    // alone, with a bundle name changed beforehand.
    ABTest_3_2_0::InstallLevelTableSources();
    GLDManager::Instance()->Retain();
    engine::Log::Capture log;
    auto* go = engine::GameObject::Create("GM");
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    // Has to be set while the object is inactive: the load is tried during activation, as the log
    // is checked straight after SetActive with no frame between.
    gm->sharedAssetBundle = "not_there";
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("Couldn't load shared asset bundle: not_there"));
    EXPECT_EQ(gm->GetSharedBundle(), nullptr);
    // Shows that start-up went on after the failed load, since the revenge manager is there all
    // the same.
    ASSERT_NE(gm->revengeManager.Get(), nullptr);
    EXPECT_EQ(gm->revengeManager->GetGameObject()->GetName(), "RevengeManager");
}

}  // namespace

namespace {

TEST_F(BuildTest, CustomerCheckReportsEachLoopCustomer) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // One name for each outcome: a complete customer, one that loads but lacks its look-at
    // transform, and one that cannot be loaded.
    gm->loopCustomers = {"customer_a", "customer_b", "customer_none"};
    // The check reports only through the log, so logging is on while it runs and off again
    // afterwards.
    engine::Log::SetEnabled(true);
    engine::Log::Capture log;
    gm->VerifyCustomers();
    engine::Log::SetEnabled(false);
    EXPECT_TRUE(log.Contains("Customer 0 customer_a OK!"));
    EXPECT_TRUE(log.Contains("Customer 1 customer_b MISSING LOOKAT TRANSFORM ERROR"));
    EXPECT_TRUE(log.Contains("Customer 2 customer_none LOAD ERROR"));
    // The bundles are let go again, so a second check loads them anew.
    engine::Log::Capture again;
    gm->VerifyCustomers();
    EXPECT_FALSE(again.Contains("LOAD ERROR") && again.Contains("customer_a"));
}

}  // namespace

namespace {

TEST_F(BuildTest, LoopedLevelsTakeTheLoopCustomerOfTheirGlobalNumber) {
    ABTest2_4_0DataManager::level_selection = 0;
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    // The cases below rest on a table of two levels: numbers 0 and 1 are the first pass, and from
    // 2 on the table repeats.
    ASSERT_EQ(gm->GetLevels().size(), 2u);
    gm->loopCustomers = {"loop_0", "loop_1", "loop_2"};
    engine::Log::SetEnabled(false);
    struct Case {
        int level;             // the player's level number, counting every pass
        std::string customer;  // empty: the entry's own customer, not a loop one
    };
    // The loop customer is the player's level number modulo the three names: 2 gives loop_2, 3
    // gives loop_0 and 7 gives loop_1. The position within the pass is not what counts, or level
    // 2, which is entry 0 again, would get loop_0.
    const Case cases[] = {{0, ""},       {1, ""},       {2, "loop_2"}, {3, "loop_0"},
                          {4, "loop_1"}, {5, "loop_2"}, {7, "loop_1"}};
    for (const Case& c : cases) {
        world().RunFor(0.5f);
        gm->CreateLevel(c.level, true, false);
        ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); })) << c.level;
        ASSERT_NE(gm->GetLevel(), nullptr) << c.level;
        // The reference points into the current level, so it is used up here, before the next pass
        // builds another one.
        const std::string& got = gm->GetLevel()->customerResource;
        // Searching backwards from position 0 can match only at the very start, so npos means that
        // the name does not begin with loop_.
        if (c.customer.empty())
            EXPECT_EQ(got.rfind("loop_", 0), std::string::npos) << "level " << c.level << " has " << got;
        else
            EXPECT_EQ(got, c.customer) << "level " << c.level;
    }
}

}  // namespace

namespace {

TEST_F(BuildTest, ADevelopersStartLevelIsBuiltByNameAndAnUnknownOneFallsBackToTheFirst) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    struct Case {
        const char* start;
        const char* built;
        bool logged;
    };
    // BETA finds beta, so letter case does not matter. The unknown name falls back to alpha and is
    // the only one of the two that is logged.
    for (const Case c : {Case{"BETA", "beta", false}, Case{"nosuch", "alpha", true}}) {
        gm->DEBUGStartLevel = c.start;
        world().RunFor(0.5f);
        engine::Log::SetEnabled(true);
        engine::Log::Capture log;
        // Both cases ask for level 0, so beta in the first one comes from the name and not from
        // the number.
        gm->CreateLevel(0, true, false);
        ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); })) << c.start;
        engine::Log::SetEnabled(false);
        EXPECT_EQ(gm->GetLevelData()->GetName(), c.built) << c.start;
        EXPECT_EQ(log.Contains("DEBUGStartLevel names no level: nosuch"), c.logged) << c.start;
    }
    gm->DEBUGStartLevel.clear();
}

}  // namespace

namespace {

TEST_F(BuildTest, EachBuildModeLandsInItsState) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    struct Case {
        Mode mode;
        State state;
    };
    // From the Playing state of the boot the order is Shop, Menu, Playing, Shop. Each build thus
    // starts in a state other than the one it must land in, and one that left the state alone
    // would fail.
    for (const Case c : {Case{Mode::Shop, State::Shop}, Case{Mode::Menu, State::Menu},
                         Case{Mode::Play, State::Playing}, Case{Mode::Shop, State::Shop}}) {
        world().RunFor(0.5f);
        gm->CreateLevel(c.mode);
        ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
        EXPECT_EQ(gm->GetState(), c.state) << static_cast<int>(c.mode);
    }
}

}  // namespace
