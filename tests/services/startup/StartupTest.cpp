// Start-up gate, typed remote values with their cache, the tuning pass and the A/B switches.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "foundation/core/DebugSettings.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/stage/Customer.h"
#include "game/stage/PlayableDirectorSwipeControl.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/startup/gate/GameInit.h"
#include "services/startup/gate/Main.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"
#include "services/startup/gate/VantorRemoteConfig.h"
#include "services/startup/gate/WaitForRemoteConfigReady.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/PaintingStep.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// Adds a configurable SDK to the flow fixture and resets the static values the tuning pass writes.
class StartupTest : public flow_test::FlowTest {
protected:
    StartupTest() {
        RemoteConfigHelper::ResetForTests();
        // These statics survive from one test to the next. The values set here are the ones later
        // checks treat as defaults, for example UnlocksIndex 2 when the remote value is bad.
        UnlockManager::UnlocksIndex = 2;
        UnlockManager::PriceMultiplier = 1;
        UnlockManager::RewardMultiplier = 1;
        Game::Unlocks::UnlocksIndex = 1;
        Game::Customer::SayingByeSpeedup = 2.f;
        SculptRemoteTuning::MoldingStrengthScale = 1.4f;
        PlayableDirectorSwipeControl::SpeedMultiplier = 1.15f;
        PaintingStep::UseVisualMask = true;
    }
    ~StartupTest() override { RemoteConfigHelper::ResetForTests(); }

    // An SDK whose remote values are these, fetched after `delay` seconds.
    engine::PublisherSdk& Sdk(const std::string& json, float delay = 0.f, bool fails = false,
                              bool never = false) {
        engine::SdkSettings s;
        s.remoteConfigPath = (dataDir_ / "remote.json").string();
        // Removing the old file first makes an empty json mean that no remote file exists,
        // whatever an earlier call wrote.
        std::filesystem::remove(s.remoteConfigPath);
        if (!json.empty()) std::ofstream(s.remoteConfigPath) << json;
        s.remoteFetchDelay = {0, delay};
        s.remoteFetchFails = fails;
        s.remoteFetchNeverCompletes = never;
        // Replaces the shared SDK instance but does not start it: the caller still has to call
        // Initialize().
        return engine::PublisherSdk::ResetInstance(s);
    }
    // For tests that need only the values: without a delay, three frames are enough for the fetch
    // to finish.
    void Fetch(const std::string& json) {
        Sdk(json).Initialize();
        world().RunFrames(3);
    }
};

TEST_F(StartupTest, ReadinessFiresOnceAtTheSdkReportNotAtTheTimeOut) {
    Sdk(R"({"unlocks": "1"})", 2.f).Initialize();
    auto* helper = engine::GameObject::Create("RC")->AddComponent<RemoteConfigHelper>();
    ASSERT_NE(helper, nullptr);
    std::vector<float> at;
    RemoteConfigHelper::OnRemoteReady.Add([&](bool v) {
        EXPECT_TRUE(v);
        at.push_back(engine::Time::GetTime());
    });
    // Ten seconds also run past the time out, which the next test places between 7.9 and 8.1 s. A
    // second report from it would make the count 2.
    world().RunFor(10.f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 2.f, 0.1f);
    EXPECT_TRUE(RemoteConfigHelper::IsRemoteReady());
}

TEST_F(StartupTest, FailedFetchAndTimeOutStillOpenTheGate) {
    // The first pass has a fetch that fails after 0.5 s, the second one that never answers.
    for (bool fails : {true, false}) {
        // Readiness is static, so without this reset the second pass would start with the gate
        // already open.
        RemoteConfigHelper::ResetForTests();
        Relaunch();
        Sdk("", 0.5f, fails, !fails).Initialize();
        engine::GameObject::Create("RC")->AddComponent<RemoteConfigHelper>();
        std::vector<bool> got;
        RemoteConfigHelper::OnRemoteReady.Add([&](bool v) { got.push_back(v); });
        // A failed fetch has reported by 1 s. One that never answers has not at 7.9 s, and the
        // further 0.2 s takes it past the time out.
        world().RunFor(fails ? 1.f : 7.9f);
        EXPECT_EQ(got.size(), fails ? 1u : 0u);
        world().RunFor(0.2f);
        // The report is true even after a failure: it says that waiting is over, not that values
        // arrived.
        EXPECT_EQ(got, std::vector<bool>{true}) << fails;
    }
}

TEST_F(StartupTest, ASecondHelperDestroysItselfAndKeepsTheFirst) {
    Sdk("", 0.1f).Initialize();
    auto* first = engine::GameObject::Create("RC1")->AddComponent<RemoteConfigHelper>();
    engine::GameObject::Create("RC2")->AddComponent<RemoteConfigHelper>();
    // The second helper needs a few frames to disappear, so the search runs only after them.
    world().RunFrames(2);
    EXPECT_EQ(RemoteConfigHelper::Instance.Get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigHelper>().size(), 1u);
}

TEST_F(StartupTest, GateOpensWhenReadinessCameBeforeItExisted) {
    Sdk("", 0.f).Initialize();
    engine::GameObject::Create("RC")->AddComponent<RemoteConfigHelper>();
    world().RunFrames(3);
    ASSERT_TRUE(RemoteConfigHelper::IsRemoteReady());
    // The readiness event has already fired, so the gate cannot wait for it and has to look at the
    // stored state.
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<WaitForRemoteConfigReady>();
    gate->mainScene = "studio";
    // The gate starts on a later frame, which is why setting mainScene after AddComponent is still
    // in time.
    EXPECT_FALSE(gate->HasStarted());
    world().RunFrames(2);
    EXPECT_NE(engine::SceneManager::GetSceneByName("studio"), nullptr);
    // The gate went with the start scene.
    EXPECT_EQ(engine::FindObjectOfType<WaitForRemoteConfigReady>(true), nullptr);
}

TEST_F(StartupTest, TypedGettersAndTheIntCache) {
    Fetch(R"({"pricemult": "3", "pricings": "true", "bad": "2.5", "spaced": "  -7 ", "visualmask": "0",
              "no": "no", "one": "1", "yes": " TRUE ", "f": "1.15", "fbad": "1,15x", "s": "text"})");
    using R = RemoteConfigHelper;
    EXPECT_EQ(R::GetInt("pricemult", 1), 3);
    // A value that was read is cached under "abtest" plus its key, for runs in which the remote
    // values are out of reach.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("abtestpricemult", 0), 3);
    // GetInt takes the word "true" as 1 and caches it as that number.
    EXPECT_EQ(R::GetInt("pricings", 2), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("abtestpricings", 0), 1);
    // "2.5" is not a whole number: the default comes back and nothing is cached, so a bad value
    // cannot live on into the next run.
    EXPECT_EQ(R::GetInt("bad", 9), 9);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("abtestbad"));
    // Spaces around a number are ignored.
    EXPECT_EQ(R::GetInt("spaced", 0), -7);
    EXPECT_EQ(R::GetInt("missing", 4), 4);
    EXPECT_FALSE(R::GetBool("visualmask", true));
    // "no" is not a recognised word, so the default of true stands. "0" in the line before is
    // recognised and does give false.
    EXPECT_TRUE(R::GetBool("no", true));
    EXPECT_TRUE(R::GetBool("one", false));
    // Neither the case nor the spaces around the word matter.
    EXPECT_TRUE(R::GetBool("yes", false));
    EXPECT_FLOAT_EQ(R::GetFloat("f", 0.f), 1.15f);
    // Text after the number voids all of it: "1,15x" gives the default and not 1.
    EXPECT_FLOAT_EQ(R::GetFloat("fbad", 2.f), 2.f);
    EXPECT_EQ(R::GetString("s", "d"), "text");
    EXPECT_EQ(R::GetString("missing", "d"), "d");

    // The next run cannot reach the remote values: ints come from the cache, bools from their default.
    Relaunch();
    Fetch("");
    // 3 is the cached figure, as the default passed in is 1.
    EXPECT_EQ(R::GetInt("pricemult", 1), 3);
    // Bools have no cache: this key read false in the run before and now falls back to its
    // default.
    EXPECT_TRUE(R::GetBool("visualmask", true));
}

TEST_F(StartupTest, TuningPassAppliesValuesAndClamps) {
    Fetch(R"({"pricemult": "3", "byespeed": "0", "moldstrength": "-1", "moldspeed": "0.005", "unlocks": "0",
              "visualmask": "no", "surprise": "true", "tie_dye_bar": "2", "dense_notifications": "1",
              "new_levels_list": "1", "Add_process_mark": "true"})");
    engine::Application::SetDebugBuild(false);
    // This call runs the tuning pass, so the values have to be fetched before it.
    VantorRemoteConfig::Instance()->Retain();
    EXPECT_EQ(UnlockManager::PriceMultiplier, 3);
    // A speed of 0 is replaced by 1, and so is 0.005 for the molding speed. Neither keeps the
    // fixture's 2 or 1.15.
    EXPECT_FLOAT_EQ(Game::Customer::SayingByeSpeedup, 1.f);
    EXPECT_FLOAT_EQ(SculptRemoteTuning::MoldingStrengthScale, 1.f);
    EXPECT_FLOAT_EQ(PlayableDirectorSwipeControl::SpeedMultiplier, 1.f);
    EXPECT_EQ(Game::Unlocks::UnlocksIndex, 0);
    EXPECT_FALSE(PaintingStep::AddAdditionalItems);
    // "no" cannot be read as a bool, so the mask stays on.
    EXPECT_TRUE(PaintingStep::UseVisualMask);
    EXPECT_TRUE(Game::GameManager::AlwaysSurprise);
    EXPECT_EQ(RedesignUIDataManager::tie_dye_bar, 2);
    // The switch stores 2 as it came, but 2 does not turn the tie-dye UI on.
    EXPECT_FALSE(RedesignUIDataManager::IsTieDyeUI());
    EXPECT_EQ(GlowDataManager::Glow_For_Coins, 1);
    EXPECT_TRUE(ABTest_3_2_0::NewLevelIsList);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ABTest320Group", -1), 2);  // list and mark: group C
    // The fixture does not reset this flag, so it is put back here for the tests that follow.
    Game::GameManager::AlwaysSurprise = false;
}

TEST_F(StartupTest, BadRemoteValuesKeepTheDefaults) {
    Fetch(
        R"({"pricings": "-1", "unlocks": "-3", "pricemult": "-2", "moldspeed": "Infinity", "byespeed": "NaN"})");
    VantorRemoteConfig::Instance()->Retain();
    // Negative indexes and prices leave the present value alone, while the infinite and NaN speeds
    // below become 1.
    EXPECT_EQ(UnlockManager::UnlocksIndex, 2);
    EXPECT_EQ(Game::Unlocks::UnlocksIndex, 1);
    EXPECT_EQ(UnlockManager::PriceMultiplier, 1);
    EXPECT_FLOAT_EQ(PlayableDirectorSwipeControl::SpeedMultiplier, 1.f);
    EXPECT_FLOAT_EQ(Game::Customer::SayingByeSpeedup, 1.f);
}

TEST_F(StartupTest, SwitchHolders) {
    ABTest3_0_0::bake_clay = 2;
    // 2 counts as on and 0 as off.
    EXPECT_TRUE(ABTest3_0_0::Bake_clay());
    ABTest3_0_0::bake_clay = 0;
    EXPECT_FALSE(ABTest3_0_0::Bake_clay());
    EXPECT_TRUE(StoreButtonDataManager::IsStoreBtnStart());
    EXPECT_TRUE(ABTest2_6_0DataManager::IsAuction());
    EXPECT_TRUE(ABTest3_0_0::Exaggerated_3D_decorations());

    ABTest2_9_0::contextual_rv = 1;
    engine::PlayerPrefs::SetInt("day", 2);
    // With the switch on, day 2 is still too early and day 3 is enough.
    EXPECT_FALSE(ABTest2_9_0::contextualRvEnable());
    engine::PlayerPrefs::SetInt("day", 3);
    EXPECT_TRUE(ABTest2_9_0::contextualRvEnable());
    // The switch is static, so it is turned off again for later tests.
    ABTest2_9_0::contextual_rv = 0;
    // Without a VIP level being played the free props never apply.
    EXPECT_FALSE(ABTest2_9_0::vipLevelsFree());
}

TEST_F(StartupTest, LevelTableGroupAndPath) {
    struct Case {
        bool gems, resort, list, mark, ios;
        ABTest320Group group;
        const char* path;
    } cases[] = {
        {true, true, false, false, false, ABTest320Group::B, "json/LevelConfigGP_B.json"},
        {false, false, true, true, true, ABTest320Group::C, "json/LevelConfigIOS_C.json"},
        {true, true, true, true, false, ABTest320Group::D, "json/LevelConfigGP_D.json"},
        {false, true, true, true, true, ABTest320Group::E, "json/LevelConfigIOS_E.json"},
        {false, true, true, true, false, ABTest320Group::E, "json/LevelConfigGP_E.json"},
        {true, true, true, false, false, ABTest320Group::Base, "json/LevelConfigGP_Base.json"},
    };
    // A group needs its exact combination of switches. Gems and resort give B, list and mark give
    // C, all four give D, and all but gems give E. The last row has three switches but no mark,
    // fits none of these and ends as Base.
    for (const auto& c : cases) {
        ABTest_3_2_0::NewSculptingGems = c.gems;
        ABTest_3_2_0::ResortingFirstFiveLevels = c.resort;
        ABTest_3_2_0::NewLevelIsList = c.list;
        ABTest_3_2_0::AddProcessMark = c.mark;
        // The platform picks only the IOS or GP part of the file name: the two E rows differ in
        // nothing else.
        engine::Application::SetPlatform(c.ios ? engine::RuntimePlatform::IPhone
                                               : engine::RuntimePlatform::Desktop);
        // The path is worked out once and then kept, so without this each row would get the path
        // of the first.
        ABTest_3_2_0::ResetCachedPath();
        EXPECT_EQ(ABTest_3_2_0::GroupOfSwitches(), c.group);
        EXPECT_EQ(ABTest_3_2_0::gldPath(), c.path);
        ABTest_3_2_0::SaveGroupData();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ABTest320Group", -1), static_cast<int>(c.group));
    }
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    // Chosen once per run; the debug group switch changes the switches only.
    ABTest_3_2_0::SetGroup(ABTest320Group::B);
    // The switches now say B, but the path is still the one chosen for the last row, which was
    // Base.
    EXPECT_EQ(ABTest_3_2_0::gldPath(), "json/LevelConfigGP_Base.json");
    EXPECT_TRUE(ABTest_3_2_0::NewSculptingGems);
    EXPECT_EQ(ABTest_3_2_0::GetGroup(), ABTest320Group::B);
    // Puts the static switches back so that later tests start from Base.
    ABTest_3_2_0::SetGroup(ABTest320Group::Base);
}

TEST_F(StartupTest, PromotionReadinessIsStoredForTheButton) {
    Sdk("").Initialize();
    engine::GameObject::Create("Init")->AddComponent<GameInit>();
    int calls = 0;
    // The callback writes to a local and is stored in a static, so it must be cleared before the
    // test ends.
    ABTest3_0_0::onMoreAppsReady = [&] { ++calls; };
    world().RunFrames(3);
    EXPECT_TRUE(ABTest3_0_0::MoreAppsReady);
    // Three frames run, but readiness is announced once. The stored flag serves a button that
    // appears later.
    EXPECT_EQ(calls, 1);
    ABTest3_0_0::onMoreAppsReady = nullptr;
    ABTest3_0_0::MoreAppsReady = false;
}

}  // namespace

namespace {

TEST_F(StartupTest, DebugModeWaitsForThePanelToClose) {
    Sdk("", 0.f).Initialize();
    auto* settings = Ostrel::Core::DebugSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // This setting belongs to a shared instance, so it is switched off again at the end of the
    // test.
    settings->SetIsEnabled(true);
    engine::GameObject::Create("RC")->AddComponent<RemoteConfigHelper>();
    auto* gateObject = engine::GameObject::Create("Gate");
    gateObject->SetActive(false);
    // mainScene is set while the gate is off, so it is known before the gate can act.
    gateObject->AddComponent<WaitForRemoteConfigReady>()->mainScene = "studio";
    gateObject->SetActive(true);
    // Two frames are enough for the scene to load when no panel is in the way. Ten without it show
    // that the gate is held, not just slow.
    world().RunFrames(10);
    EXPECT_TRUE(engine::DebugPanel::Instance().IsVisible());
    EXPECT_EQ(engine::SceneManager::GetSceneByName("studio"), nullptr);
    // Closing the panel is all the gate was waiting for: the scene follows within two frames.
    engine::DebugPanel::Instance().Hide();
    world().RunFrames(2);
    EXPECT_NE(engine::SceneManager::GetSceneByName("studio"), nullptr);
    settings->SetIsEnabled(false);
}

TEST_F(StartupTest, StoreInstallsLogOnlyWarningsWhenAsked) {
    Sdk("").Initialize();
    engine::Application::SetStoreInstall(true);
    // The log filters are global, so the test sets a known state first and restores it at the end.
    engine::Log::SetWarningsAndErrorsOnly(false);
    engine::Log::SetEnabled(true);
    auto* keep = engine::GameObject::Create("Main");
    keep->SetActive(false);
    // The flag is cleared while the object is off, before Main can act on it. Info messages
    // therefore still pass on a store install.
    keep->AddComponent<Main>()->onlyWarningsAndErrorLogOnAppStore = false;
    keep->SetActive(true);
    EXPECT_TRUE(engine::Log::Accepts(engine::Log::Level::Info));
    // This one is added to an active object and keeps the flag's default, so Info is refused from
    // here on.
    engine::GameObject::Create("Main2")->AddComponent<Main>();
    EXPECT_FALSE(engine::Log::Accepts(engine::Log::Level::Info));
    EXPECT_TRUE(engine::PublisherSdk::Instance().IsInitialized());
    engine::Application::SetStoreInstall(false);
    engine::Log::SetWarningsAndErrorsOnly(false);
    engine::Log::SetEnabled(false);
}

}  // namespace

namespace {

TEST_F(StartupTest, DeveloperListingOfTheStepScenes) {
    auto* gateObject = engine::GameObject::Create("Gate");
    gateObject->SetActive(false);
    auto* gate = gateObject->AddComponent<WaitForRemoteConfigReady>();
    gateObject->SetActive(true);
    // The listing runs as a coroutine over several frames, so the test steps the world until it
    // ends before reading the result.
    auto run = gate->StartCoroutine(gate->Test_ShowSteps());
    ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !run.IsRunning(); }));
    // Each line holds the scene's number, its name and the steps found in it, every item followed
    // by a comma.
    EXPECT_EQ(gate->LastStepsListing(),
              "3,steps_alpha,FlowTestStep,FlowTestStep,\n4,steps_beta,FlowTestStep,FlowTestStep,\n"
              "5,steps_beta_LipFiller,FlowTestStep,FlowTestStep,\n");
    // The scenes are opened only for the listing: none may stay loaded, and steps_alpha stands for
    // them here.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("steps_alpha"), nullptr);
}

}  // namespace
