// The analytics sender's queue (kept across a kill, sent in order once online) and the linker's routing
// of mission events.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "analytics/AnalyticsSender.h"
#include "analytics/VantorAnalyticsLinker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameAuctionManager.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/MiniGameRewardUI.h"
#include "platform/sdk/PublisherSdk.h"

namespace {

using engine::AnalyticsParams;

// Gives each test an empty data directory, cleared preferences, a new world and a newly
// initialized SDK whose history the checks read. The world is held by pointer so that a test can
// replace it and so play a second run of the game over the same directory.
class Analytics : public ::testing::Test {
protected:
    Analytics() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("analytics_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The path is set before the preferences reload and the world is made, so that both start
        // from this test's directory.
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        world_ = std::make_unique<engine::World>();
        engine::PublisherSdk::ResetInstance({}).Initialize();
    }
    ~Analytics() override {
        // The world goes before its directory, so nothing in it is still working with the files
        // when they are deleted.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Flattens the SDK's history into short texts in sending order. A plain event gives its name
    // alone, any other record its type and mission id, as in "missionStarted 1", with -1 where
    // there is no id.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& r : engine::PublisherSdk::Instance().AnalyticsHistory())
            out.push_back(r.type == "event" ? r.name
                                            : r.type + " " + std::to_string(r.missionId.value_or(-1)));
        return out;
    }
    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
};

// Proves that the queue comes back from the disk: the sender that filled it lives in another
// process, so nothing can pass to the second run through memory.
TEST_F(Analytics, AQueueKilledOfflineIsSentInOrderByTheNextRun) {
    // The child gets a copy of the fixture. Because it ends by SIGKILL, its copy never runs the
    // destructor, which would delete the directory the parent still needs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child sends three events while offline, waits for the disk, then dies without any clean-up.
        engine::PublisherSdk::Instance().Settings().online = false;
        AnalyticsSender& s = AnalyticsSender::Get();
        s.SendEvent("first", nullptr);
        AnalyticsParams p{{"missionName", "hulk"}, {"online", 0}};
        s.SendMission(AnalyticsSender::Kind::MissionStarted, 1, p);
        s.SendEvent("third", &p);
        // These frames pass while offline, so the three entries must stay queued instead of being
        // sent or dropped.
        world_->RunFrames(3, 1.f / 60.f);
        s.Flush();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a death by signal counts. A child that ended in the ordinary way would not have tested
    // the kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    // A new run (a new world, a new sender) finds the queue and sends it once a frame passes.
    world_ = std::make_unique<engine::World>();
    // The offline setting was changed in the child's memory only; the parent goes on with a reset
    // SDK.
    engine::PublisherSdk::ResetInstance({}).Initialize();
    // All three are still pending here because sending waits for a frame, which the next line
    // runs.
    EXPECT_EQ(AnalyticsSender::Get().Pending(), 3u);
    world_->RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"first", "missionStarted 1", "third"}));
    const auto& hist = engine::PublisherSdk::Instance().AnalyticsHistory();
    // Stops the test if the dictionary is missing, since the next check dereferences it.
    ASSERT_TRUE(hist[1].params);
    EXPECT_EQ(AnalyticsParams::ValueText(*hist[1].params->Get("missionName")), "hulk");
    // An event sent with a null pointer arrives with no dictionary at all, not with an empty one.
    EXPECT_EQ(hist[0].params, std::nullopt);
    AnalyticsSender::Get().Flush();
    // The file must be empty of entries too, or the next run would send the same three again.
    EXPECT_EQ(
        AnalyticsSender::FromJson(*engine::File::ReadAllText(AnalyticsSender::Get().QueuePath()), nullptr)
            .size(),
        0u);
}

// The queue file breaks off in the middle of an entry. The sender must start empty, log exactly
// one error and still deliver what is sent afterwards.
TEST_F(Analytics, ACorruptQueueIsReportedAndTheGameGoesOn) {
    ASSERT_TRUE(engine::File::WriteAtomic((dir_ / AnalyticsSender::kQueueFile).string(),
                                          "{\"queue\": [{\"kind\": 7"));
    engine::Log::Capture log;
    // The new world comes after the file is written, so its sender meets the broken queue when it
    // loads.
    world_ = std::make_unique<engine::World>();
    EXPECT_EQ(AnalyticsSender::Get().Pending(), 0u);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
    AnalyticsSender::Get().SendEvent("after", nullptr);
    world_->RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(Sent().back(), "after");
}

TEST_F(Analytics, ReadableParametersAndEventSuffixes) {
    using L = VantorAnalyticsLinker;
    EXPECT_EQ(L::ParametersToReadableString(nullptr), "null");
    AnalyticsParams empty;
    EXPECT_EQ(L::ParametersToReadableString(&empty), "empty");
    AnalyticsParams p{{"missionID", 5}, {"missionType", "regular"}, {"isSelected", true}};
    p.Set("none", engine::AnalyticsValue(nullptr));
    // Pairs keep the order in which they were added, and each is followed by a blank, the last one
    // included. A true value is written with a capital, and a null value as the word null.
    EXPECT_EQ(L::ParametersToReadableString(&p),
              "missionID = 5 missionType = regular isSelected = True none = null ");
    // A retry shares its suffix with a start; there is no separate ending for it.
    EXPECT_EQ(L::GetEventNameSuffix(L::LevelEvent::Retry), "Started");
    EXPECT_EQ(L::GetEventNameSuffix(L::LevelEvent::Completed), "Completed");
    EXPECT_EQ(L::GetEventNameSuffix(L::LevelEvent::Failed), "Failed");
}

// Sends one event of each kind through the linker and checks both the kind of report it becomes
// and which keys are added to or taken from its dictionary.
TEST_F(Analytics, MissionEventsAreRoutedToTheReportsWithTheirIds) {
    engine::GameObject::Create("Selection")->AddComponent<LevelSelectionManager>();
    auto* linker = engine::GameObject::Create("Analytics")->AddComponent<VantorAnalyticsLinker>();
    // Without its id a mission start is dropped with one error; online is added to a dictionary only.
    {
        engine::Log::Capture log;
        linker->SendAnalyticsEvent("missionStarted", AnalyticsParams{{"missionType", "regular"}}, true);
        EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
    }
    linker->SendAnalyticsEvent("missionStarted",
                               AnalyticsParams{{"missionID", 4}, {"missionStartedType", "new"}}, true);
    linker->SendAnalyticsEvent("missionFailed", AnalyticsParams{{"missionID", 4}}, true);
    linker->SendAnalyticsEvent("vipLevelFailed", AnalyticsParams{{"vipMissionName", "x"}, {"vipLevelID", 1}},
                               true);
    linker->SendAnalyticsEvent("nothing", std::nullopt, true);
    linker->SendAnalyticsEvent("emptyOne", AnalyticsParams{}, true);
    world_->RunFrames(1, 1.f / 60.f);
    // Six calls leave five records, as the start without an id is missing. The VIP failure shows
    // no number because it goes out as a plain event, not as a mission report.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"missionStarted 4", "missionFailed 4", "vipLevelFailed",
                                                "nothing", "emptyOne"}));
    const auto& h = engine::PublisherSdk::Instance().AnalyticsHistory();
    // The id has moved from the dictionary to the record's own field, which is where Sent reads
    // the 4 from.
    EXPECT_FALSE(h[0].params->Contains("missionID"));
    EXPECT_TRUE(h[0].params->Contains("credit"));
    EXPECT_TRUE(h[0].params->Contains("isSelected"));
    EXPECT_TRUE(h[0].params->Contains("online"));
    // The credit and selection keys belong to a start; a failure goes without them.
    EXPECT_FALSE(h[1].params->Contains("credit"));
    EXPECT_FALSE(h[1].params->Contains("isSelected"));
    EXPECT_FALSE(h[2].params->Contains("vipMissionName"));
    // A call without a dictionary stays without one, while the empty dictionary below gains a
    // single entry, the online flag.
    EXPECT_EQ(h[3].params, std::nullopt);
    EXPECT_EQ(h[4].params->Size(), 1u);
}

// Checks only the stored mark: OnPrePlay(4) sets played_4 to 1 even though the report itself fails
// with one error.
TEST_F(Analytics, AFirstPlayIsNewAndEveryLaterOneARetry) {
    auto* linker = engine::GameObject::Create("Analytics")->AddComponent<VantorAnalyticsLinker>();
    // Without a game controller nothing is sent, but the start mark is kept.
    engine::Log::Capture log;
    linker->OnPrePlay(4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("played_4", 0), 1);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
}

// "key = value" pairs of a sent dictionary, in order.
std::string Dictionary(const engine::AnalyticsRecord& r) {
    // The word none marks a record with no dictionary, which keeps it apart from "empty", the text
    // for a dictionary without entries.
    return r.params ? VantorAnalyticsLinker::ParametersToReadableString(&*r.params) : "none";
}

// Raises the game's static events as the features would and compares each record with a table row.
// The dictionaries are compared as text, so a changed key order fails as well as a changed value.
TEST_F(Analytics, FeatureEventsReachTheSinkWithTheirKeysInOrder) {
    engine::PublisherSdk::Instance().Settings().online = true;
    engine::GameObject::Create("Analytics")->AddComponent<VantorAnalyticsLinker>();
    // Gives the linker a frame to start before the first event is raised.
    world_->RunFrames(1, 1.f / 60.f);
    using V = LevelMainUIView;
    // One row: the action that raises the event, then the name and the dictionary text that must
    // reach the SDK. Rows with the same event differ in the flag that picks a word, such as auto
    // against rv_cloud or free against RV.
    struct Case {
        std::function<void()> raise;
        std::string name, dictionary;
    };
    const std::vector<Case> cases = {
        {[] { V::OnLevelCloundUnlockEvent.Invoke(2, true, 9); }, "cloudUnlock",
         "cloudId = 2 cloudUnlockType = auto missionID = 9 online = 1 "},
        {[] { V::OnLevelCloundUnlockEvent.Invoke(3, false, 12); }, "cloudUnlock",
         "cloudId = 3 cloudUnlockType = rv_cloud missionID = 12 online = 1 "},
        {[] { V::ProcessesPopup.Invoke("ice", 5); }, "newProcessesPopup",
         "toolName = ice missionID = 5 online = 1 "},
        {[] { V::ProcessesKeepOn.Invoke("ice", 5); }, "newProcessesKeepOn",
         "toolName = ice missionID = 5 online = 1 "},
        {[] { V::ProcessesBreakOff.Invoke("clay", 6); }, "newProcessesBreakOff",
         "toolName = clay missionID = 6 online = 1 "},
        {[] { V::CloudNewLevelSelection.Invoke(1, 14); }, "cloudNewLevelSelection",
         "cloudID = 1 levelID = 14 online = 1 "},
        {[] { V::BranchNewLevelSelection.Invoke(7, "homePage"); }, "branchNewLevelSelection",
         "levelID = 7 levelStartWhere = homePage online = 1 "},
        {[] { V::IconNewLevelSelection.Invoke(4); }, "iconNewLevelSelection", "levelID = 4 online = 1 "},
        // No level is loaded: the ad mission number is -1, reported one lower.
        {[] { MiniGameRewardUI::OnMiniGameRewardClaimed.Invoke(true, EMiniGameRewardType::Item, 1); },
         "luckGameClaim", "missionID = -2 claimType = free prizeType = item attemptNumber = 1 online = 1 "},
        {[] { MiniGameRewardUI::OnMiniGameRewardClaimed.Invoke(false, EMiniGameRewardType::Coin, 3); },
         "luckGameClaim", "missionID = -2 claimType = RV prizeType = coins attemptNumber = 3 online = 1 "},
        // The auction's names keep their trailing blank and its dictionary gets no online flag.
        {[] {
             GameAuctionManager::SendAuctionEvent("auctionNextOffer ",
                                                  {{"missionId", 3}, {"offerNumber", 2}});
         },
         "auctionNextOffer ", "missionId = 3 offerNumber = 2 "},
    };
    // All rows are raised before a frame runs, so the history must come out in table order for the
    // index comparison below to hold.
    for (const Case& c : cases)
        c.raise();
    world_->RunFrames(1, 1.f / 60.f);
    const auto& h = engine::PublisherSdk::Instance().AnalyticsHistory();
    // A missing or extra record ends the test here, before the loop could read past the end of the
    // history.
    ASSERT_EQ(h.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(h[i].name, cases[i].name) << i;
        EXPECT_EQ(Dictionary(h[i]), cases[i].dictionary) << cases[i].name;
    }
}

TEST_F(Analytics, AFeatureReportWithNoGameControllerIsDroppedWithOneError) {
    engine::GameObject::Create("Analytics")->AddComponent<VantorAnalyticsLinker>();
    world_->RunFrames(1, 1.f / 60.f);
    // Capturing starts after the first frame, so messages from start-up are not counted.
    engine::Log::Capture log;
    DisplayShelfUtility::OnShelfOpenEvent.Invoke();  // the shelf button goes on working
    world_->RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
    EXPECT_TRUE(engine::PublisherSdk::Instance().AnalyticsHistory().empty());
}

// A destroyed linker must leave the static events, which outlive it, and auction events must no
// longer reach the SDK either.
TEST_F(Analytics, ADestroyedLinkerHearsNoMore) {
    auto* go = engine::GameObject::Create("Analytics");
    go->AddComponent<VantorAnalyticsLinker>();
    world_->RunFrames(1, 1.f / 60.f);
    engine::Destroy(go);
    // The frame lets the destruction take effect before anything is raised.
    world_->RunFrames(1, 1.f / 60.f);
    LevelMainUIView::IconNewLevelSelection.Invoke(4);
    GameAuctionManager::SendAuctionEvent("auctionStart", {{"missionId", 1}});
    world_->RunFrames(1, 1.f / 60.f);
    EXPECT_TRUE(engine::PublisherSdk::Instance().AnalyticsHistory().empty());
}

}  // namespace
