// The game's own start-up and level road, headless on the small test content pack: start-up with and
// without remote values, a level played through its steps, progress saved, and a relaunch.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "game/flow/Steps.h"
#include "game/scenes/SceneLoader.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "tests/game/flow/FlowFixture.h"

using Game::GameManager;
using State = Game::GameManager::State;
using flow_test::RunUntil;

namespace {

class FlowScenario : public flow_test::FlowTest {
protected:
    FlowScenario() { RemoteConfigHelper::ResetForTests(); }
    ~FlowScenario() override { RemoteConfigHelper::ResetForTests(); }

    // Starts the game from its first scene, with these remote values (none: the fetch never answers).
    void Launch(const std::string& remoteJson) {
        engine::SdkSettings s;
        s.remoteConfigPath = (dataDir_ / "remote_config.json").string();
        std::filesystem::remove(s.remoteConfigPath);
        if (remoteJson.empty()) {
            s.remoteFetchNeverCompletes = true;
        } else {
            std::ofstream(s.remoteConfigPath) << remoteJson;
            s.remoteFetchDelay = {0, 1.f};
        }
        engine::PublisherSdk::ResetInstance(s);
        UnlockManager::PriceMultiplier = 1;
        ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    }

    // Plays the current level's steps to their end.
    void PlaySteps(GameManager* gm) {
        Game::Steps* steps = gm->GetSteps();
        ASSERT_NE(steps, nullptr);
        const int count = static_cast<int>(steps->steps.size());
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(RunUntil(
                world(), [&] { return steps->GetCurrentStepIndex() == i && !steps->IsGoingToNextStep(); }));
            auto* step = dynamic_cast<FlowTestStep*>(steps->GetCurrentStep());
            ASSERT_NE(step, nullptr);
            EXPECT_TRUE(step->GetGameObject()->IsActiveSelf());
            EXPECT_EQ(step->inits, 1);
            step->progress = 1.f;
            gm->GoToNextStep();
        }
    }
};

TEST_F(FlowScenario, FirstRunPlaysALevelSavesProgressAndARelaunchLandsInTheMenu) {
    Launch(R"({"pricemult": "2", "autonext": "false"})");
    // The gate waits for the remote values (1 s), applies them and opens the main scene.
    world().RunFor(0.5f);
    EXPECT_EQ(GameManager::inst, nullptr);
    ASSERT_TRUE(RunUntil(world(), [] { return GameManager::inst && GameManager::inst->GetLevel(); }));
    GameManager* gm = GameManager::inst;
    EXPECT_EQ(UnlockManager::PriceMultiplier, 2);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("start"), nullptr);
    EXPECT_NE(RemoteConfigHelper::Instance.Get(), nullptr);  // kept across the scene load

    // A first run goes straight into level 0.
    EXPECT_EQ(gm->GetState(), State::Playing);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "alpha");
    std::vector<int> activated;
    auto t1 = Game::Steps::OnStepActivated.Add([&](Game::Steps*, int i) { activated.push_back(i); });
    PlaySteps(gm);
    ASSERT_TRUE(RunUntil(world(), [&] { return gm->GetState() == State::EndOfGame; }));
    EXPECT_EQ(activated, std::vector<int>{1});
    Game::Steps::OnStepActivated.Remove(t1);
    for (auto& s : gm->GetSteps()->steps)
        EXPECT_FALSE(s->GetGameObject()->IsActiveSelf());

    // The end screen's part: record the result, move on and build the next level.
    int completed = -1;
    auto t2 = GameManager::OnLevelComplete.Add([&](int l) { completed = l; });
    gm->LevelCompleted(3);
    EXPECT_EQ(completed, 0);
    GameManager::OnLevelComplete.Remove(t2);
    gm->MoveToNextLevel(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lev", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("day", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SelectionScreenLevel", -1), 1);
    gm->CreateLevel(GameManager::SequenceMode::Play);
    ASSERT_TRUE(RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetState(), State::Playing);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "beta");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_beta");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("steps_alpha"), nullptr);
    EXPECT_EQ(Game::SceneLoader::inst->GetBusyCount(), 0);

    // Relaunch without remote values: the 8 s time-out opens the gate, cached ints still apply.
    Relaunch();
    RemoteConfigHelper::ResetForTests();
    Launch("");
    world().RunFor(7.5f);
    EXPECT_EQ(GameManager::inst, nullptr);
    ASSERT_TRUE(RunUntil(
        world(), [] { return GameManager::inst && GameManager::inst->GetLevel(); }, 120));
    gm = GameManager::inst;
    EXPECT_EQ(UnlockManager::PriceMultiplier, 2);
    EXPECT_EQ(gm->GetState(), State::Menu);
    EXPECT_EQ(gm->GetCurrentLevel(), 1);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "beta");
    EXPECT_FALSE(gm->GetSteps()->IsStarted());
    // The menu's Play starts the saved level's steps.
    gm->Play();
    EXPECT_EQ(gm->GetState(), State::Playing);
    EXPECT_TRUE(gm->GetSteps()->IsStarted());
}

}  // namespace
