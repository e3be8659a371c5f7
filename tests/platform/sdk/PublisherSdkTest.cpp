/*
 * Drives PublisherSdk through scripted settings and checks the callbacks, return values and files
 * that result. Tests fill in a settings object, construct an SDK from it, add event handlers, call
 * Initialize and then step time with Update. In scripted mode answers to requests come out of a
 * later Update, while in interactive mode CloseAdvert, AnswerDialog and OnBackPressed deliver them
 * inside the call. A temporary directory per test holds the remote values the SDK reads and the
 * analytics lines it writes, so files link the two sides. The last tests add a running world, a
 * headless ImGui screen and damaged input text.
 */
#include "platform/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Gives each test its own directory and settings that point into it. Tests change the settings
// before constructing an SDK, so a case's script is in place from the start.
class PublisherSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("sdk_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a crashed run may have left a directory of the same name. Old
        // analytics lines in it would upset the line counts, because the SDK appends to an
        // existing file.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        settings.remoteConfigPath = (dir / "remote_config.json").string();
        settings.analyticsPath = (dir / "analytics.jsonl").string();
        // A fixed clock in UTC milliseconds makes timestamps exact: 1806235200123 is written as
        // 2027-03-28T12:00:00.123Z.
        settings.utcNowMillis = [] { return int64_t{1806235200123}; };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // SDK can read the full text straight away. Opening it also truncates what an earlier case
    // wrote.
    void WriteRemote(const std::string& text) { std::ofstream(dir / "remote_config.json") << text; }
    // Reads the file back as one JSON value per line. A file that does not exist gives an empty
    // vector, and ordered_json keeps the members in written order so that a dump can be compared
    // as text.
    std::vector<nlohmann::ordered_json> AnalyticsLines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, a bad line parses to a discarded value. The check below
            // then prints the text, and the line is still stored so that indices and counts stay
            // true to the file.
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            lines.push_back(j);
        }
        return lines;
    }
    // Advances n updates of dt seconds each. Delays in the settings are pairs of frames and
    // seconds, and this moves both along, 60 calls making about one second by default.
    static void Frames(PublisherSdk& sdk, int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i)
            sdk.Update(dt);
    }

    std::filesystem::path dir;
    SdkSettings settings;
};

TEST_F(PublisherSdkTest, InitialiseOnceWithEvent) {
    PublisherSdk sdk(settings);
    int raised = 0;
    sdk.OnInitialized.Add([&] { ++raised; });
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.Initialize();
    // The second call must change nothing: the event is expected once in total. No Update runs in
    // this test, so the event is raised inside Initialize itself.
    sdk.Initialize();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(raised, 1);
}

TEST_F(PublisherSdkTest, RemoteValuesArriveOnceAfterTheDelay) {
    // Covers each kind of JSON value. Strings come back without their quotes, other values as
    // compact JSON text, and a null member counts as absent, so the caller's default is returned
    // for it.
    WriteRemote(R"({"pricemult": "3", "unlocks": 0, "byespeed": 2.5, "visualmask": false, "gone": null,
                    "list": [1, 2]})");
    // No minimum of frames, two seconds of time.
    settings.remoteFetchDelay = {0, 2.f};
    PublisherSdk sdk(settings);
    std::vector<bool> reports;
    sdk.OnRemoteFetchCompleted.Add([&](bool ok) { reports.push_back(ok); });
    sdk.Initialize();
    Frames(sdk, 60);  // 1 s
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(sdk.GetRemoteValue("pricemult", "fallback"), "fallback");  // not fetched yet
    // Frame 121 is at about 2.017 s. The one extra frame absorbs the rounding error of adding 1/60
    // over and over, which could leave 120 frames just under two seconds.
    Frames(sdk, 61);
    ASSERT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(sdk.IsRemoteFetchComplete());
    EXPECT_EQ(sdk.GetRemoteValue("pricemult"), "3");
    EXPECT_EQ(sdk.GetRemoteValue("unlocks"), "0");
    EXPECT_EQ(sdk.GetRemoteValue("byespeed"), "2.5");
    EXPECT_EQ(sdk.GetRemoteValue("visualmask"), "false");
    EXPECT_EQ(sdk.GetRemoteValue("list"), "[1,2]");
    EXPECT_EQ(sdk.GetRemoteValue("gone", "d"), "d");
    EXPECT_EQ(sdk.GetRemoteValue("PriceMult", "d"), "d");  // keys are case-sensitive
    // Ten more seconds show that the fetch does not repeat.
    Frames(sdk, 600);
    EXPECT_EQ(reports.size(), 1u);
}

// A missing file is a successful fetch with no values, and so is an empty object. Text that does
// not parse, or parses to something other than an object, is a failure.
TEST_F(PublisherSdkTest, RemoteFetchOutcomes) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        bool fails;
        bool expectedOk;
        size_t values;
    };
    const Case cases[] = {
        {"no file", nullptr, false, true, 0},     {"scripted failure", R"({"a": "1"})", true, false, 0},
        {"malformed", "{ oops", false, false, 0}, {"not an object", "[1, 2]", false, false, 0},
        {"empty object", "{}", false, true, 0},
    };
    for (auto& c : cases) {
        // Each case starts without a file, so the outcome does not depend on the order of the
        // table.
        std::filesystem::remove(dir / "remote_config.json");
        if (c.file) WriteRemote(c.file);
        auto s = settings;
        s.remoteFetchFails = c.fails;
        // Counted in frames alone: two updates must report nothing and the third must report.
        s.remoteFetchDelay = {3, 0.f};
        PublisherSdk sdk(s);
        std::optional<bool> ok;
        sdk.OnRemoteFetchCompleted.Add([&](bool r) { ok = r; });
        Log::Capture capture;
        sdk.Initialize();
        Frames(sdk, 2);
        EXPECT_FALSE(ok) << c.name;
        Frames(sdk, 1);
        EXPECT_EQ(ok, c.expectedOk) << c.name;
        EXPECT_EQ(sdk.RemoteValues().size(), c.values) << c.name;
        // In the scripted failure the file does define "a", so getting the default back proves
        // that a failed fetch exposes none of the file's values.
        EXPECT_EQ(sdk.GetRemoteValue("a", "def"), "def") << c.name;
    }
}

TEST_F(PublisherSdkTest, FetchThatNeverCompletesLeavesTheGameToTimeOut) {
    settings.remoteFetchNeverCompletes = true;
    PublisherSdk sdk(settings);
    int reports = 0;
    sdk.OnRemoteFetchCompleted.Add([&](bool) { ++reports; });
    sdk.Initialize();
    // Twenty seconds of frames. The SDK has no timeout of its own here, so a caller that waits for
    // the report needs one.
    Frames(sdk, 60 * 20);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(sdk.IsRemoteFetchComplete());
}

TEST_F(PublisherSdkTest, InterstitialPausesMusicAndContinuesAfterwards) {
    settings.advertLength = {0, 1.f};
    PublisherSdk sdk(settings);
    sdk.Initialize();
    std::vector<std::string> log;
    // Music events and the continuation share one log, so their relative order is checked as well
    // as their number.
    sdk.OnPauseMusic.Add([&](bool p) { log.push_back(p ? "pause" : "resume"); });
    EXPECT_TRUE(sdk.IsInterstitialReady("state_menu"));
    EXPECT_TRUE(sdk.ShowInterstitial("state_menu", [&] { log.push_back("continue"); }));
    EXPECT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "state_menu");
    EXPECT_FALSE(sdk.IsInterstitialReady("other"));  // one advert at a time
    EXPECT_TRUE(sdk.OnBackPressed());                // the overlay takes the back key
    // The back press above was consumed without ending the advert, since after 59 frames only the
    // pause has been logged. Two more frames pass the one second mark with a frame to spare for
    // rounding.
    Frames(sdk, 59);
    EXPECT_EQ(log, std::vector<std::string>{"pause"});
    Frames(sdk, 2);
    // Music resumes before the continuation runs, so game code started by the continuation finds
    // the music state already restored.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "continue"}));
    EXPECT_FALSE(sdk.IsAdvertShowing());
    EXPECT_FALSE(sdk.OnBackPressed());
}

TEST_F(PublisherSdkTest, InterstitialNotReadyStillContinuesOnTheNextUpdate) {
    settings.interstitialReady = false;
    // A placement entry overrides the general flag, so this placement is ready although
    // interstitials as a whole are not.
    settings.placementReady["skipClayPopup"] = true;
    PublisherSdk sdk(settings);
    sdk.Initialize();
    int continued = 0;
    bool paused = false;
    sdk.OnPauseMusic.Add([&](bool) { paused = true; });
    EXPECT_FALSE(sdk.ShowInterstitial("auctionBodyInter", [&] { ++continued; }));
    EXPECT_EQ(continued, 0);  // never inside the call
    // An update of zero seconds is enough, because the pending continuation waits for the next
    // update and not for time to pass.
    sdk.Update(0.f);
    EXPECT_EQ(continued, 1);
    // No advert was shown, so the music must not be paused for it.
    EXPECT_FALSE(paused);
    EXPECT_TRUE(sdk.IsInterstitialReady("skipClayPopup"));
    Frames(sdk, 10);
    EXPECT_EQ(continued, 1);
}

TEST_F(PublisherSdkTest, PacingKeepsInterstitialsApartButNotRewardedVideos) {
    // The pacing interval starts to count at Initialize and again when an interstitial ends.
    // Rewarded videos ignore it.
    settings.interstitialPacingSeconds = 30.f;
    settings.advertLength = {0, 1.f};
    PublisherSdk sdk(settings);
    sdk.Initialize();
    int continued = 0;
    EXPECT_FALSE(sdk.ShowInterstitial("stepend", [&] { ++continued; }));  // too soon after set-up
    sdk.Update(0.f);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(sdk.IsRewardedVideoReady());
    // 29.5 and 0.5 are exact in binary floating point, so the sum reaches exactly 30 and the next
    // two steps test the limit itself: 29.5 s is too soon, 30 s is enough.
    sdk.Update(29.5f);
    EXPECT_FALSE(sdk.IsInterstitialReady("stepend"));
    sdk.Update(0.5f);
    ASSERT_TRUE(sdk.ShowInterstitial("stepend", [&] { ++continued; }));
    // The advert takes one second of this step. The other 39 s are not credited to the pacing,
    // otherwise the next interstitial would be ready at once.
    sdk.Update(40.f);  // the advert's own time does not count towards the next
    EXPECT_FALSE(sdk.IsAdvertShowing());
    EXPECT_FALSE(sdk.IsInterstitialReady("state_menu"));
    sdk.Update(29.5f);
    EXPECT_FALSE(sdk.IsInterstitialReady("state_menu"));
    sdk.Update(0.5f);
    EXPECT_TRUE(sdk.IsInterstitialReady("state_menu"));
}

// A request made before Initialize is refused by its return value, yet its callback still gets
// false from the next Update. Callers can therefore wait for the callback in every one of these
// cases.
TEST_F(PublisherSdkTest, NothingShowsBeforeSetUp) {
    PublisherSdk sdk(settings);
    EXPECT_FALSE(sdk.IsRewardedVideoReady());
    std::optional<bool> reward;
    EXPECT_FALSE(sdk.ShowRewardedVideo("vip", [&](bool r) { reward = r; }));
    sdk.Update(0.f);
    EXPECT_EQ(reward, false);
}

// The return value says whether the video started, the callback whether the reward is due. A video
// that fails still counts as started, so the return value alone must not grant anything.
TEST_F(PublisherSdkTest, RewardedOutcomes) {
    struct Case {
        RewardedOutcome outcome;
        bool ready;
        bool started;
        bool reward;
        // The update on which the callback arrives, for an advert of 10 frames: 10 when watched, 5
        // when closed early at the halfway point, 1 when it fails or was not ready.
        int framesToClose;
    };
    const Case cases[] = {
        {RewardedOutcome::Watched, true, true, true, 10},
        {RewardedOutcome::ClosedEarly, true, true, false, 5},
        {RewardedOutcome::Failed, true, true, false, 1},
        {RewardedOutcome::Watched, false, false, false, 1},
    };
    for (auto& c : cases) {
        auto s = settings;
        s.rewardedOutcome = c.outcome;
        s.rewardedReady = c.ready;
        s.advertLength = {10, 0.f};
        PublisherSdk sdk(s);
        sdk.Initialize();
        int calls = 0;
        bool reward = false;
        EXPECT_EQ(sdk.ShowRewardedVideo("claimreward",
                                        [&](bool r) {
                                            ++calls;
                                            reward = r;
                                        }),
                  c.started);
        // Stops one update short. For the cases that close after 1 this runs no frames at all,
        // which shows that the callback is not made inside ShowRewardedVideo.
        Frames(sdk, c.framesToClose - 1);
        EXPECT_EQ(calls, 0);
        Frames(sdk, 1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reward, c.reward);
        Frames(sdk, 20);
        EXPECT_EQ(calls, 1);  // exactly once
    }
}

TEST_F(PublisherSdkTest, InteractiveRewardOnlyWhenWatchedToTheEnd) {
    settings.interactive = true;
    settings.advertLength = {0, 5.f};
    // Two seconds of a five second advert earn nothing. Exactly five do, so the limit is
    // inclusive.
    for (float watched : {2.f, 5.f}) {
        PublisherSdk sdk(settings);
        sdk.Initialize();
        std::optional<bool> reward;
        sdk.ShowRewardedVideo("vip", [&](bool r) { reward = r; });
        sdk.Update(watched);
        EXPECT_FALSE(reward);  // waits for the close button
        EXPECT_TRUE(sdk.CloseAdvert());
        // The answer is there without another Update, as closing the advert delivers it at once.
        // The second close finds no advert and returns false.
        EXPECT_EQ(reward, watched >= 5.f);
        EXPECT_FALSE(sdk.CloseAdvert());
    }
}

TEST_F(PublisherSdkTest, BannerStatusEvents) {
    for (bool loads : {true, false}) {
        auto s = settings;
        s.bannerLoads = loads;
        s.bannerHeight = 50;
        PublisherSdk sdk(s);
        std::vector<std::pair<BannerStatus, int>> statuses;
        sdk.OnBannerStatusChanged.Add([&](BannerStatus st, int h) { statuses.emplace_back(st, h); });
        sdk.ShowBanners();  // before set-up: ignored
        sdk.Update(0.f);
        EXPECT_TRUE(statuses.empty());
        sdk.Initialize();
        sdk.ShowBanners();
        // Asking again while the first request is pending must not produce a second pair of
        // events.
        sdk.ShowBanners();
        sdk.Update(0.f);
        if (loads) {
            EXPECT_EQ(statuses, (std::vector<std::pair<BannerStatus, int>>{{BannerStatus::Loaded, 50},
                                                                           {BannerStatus::Shown, 50}}));
            EXPECT_TRUE(sdk.IsBannerShown());
            EXPECT_EQ(sdk.BannerHeight(), 50);
            // Hiding reports at once, without an Update, and with height 0 so that a layout can
            // give the space back.
            sdk.HideBanners();
            EXPECT_EQ(statuses.back(), std::make_pair(BannerStatus::Hidden, 0));
            EXPECT_EQ(sdk.BannerHeight(), 0);
        } else {
            // A failed load reports height 0, not the configured 50, and is never followed by
            // Shown.
            EXPECT_EQ(statuses, (std::vector<std::pair<BannerStatus, int>>{{BannerStatus::Failed, 0}}));
            EXPECT_FALSE(sdk.IsBannerShown());
        }
    }
}

// Initialize is not called here: analytics are recorded from construction on.
TEST_F(PublisherSdkTest, AnalyticsLinesAreValidJsonInOrder) {
    PublisherSdk sdk(settings);
    Log::SetEnabled(true);
    Log::Capture capture;
    AnalyticsParams p{{"missionID", 5}, {"missionType", "regular"}, {"isSelected", true}};
    p.Set("note", AnalyticsValue(nullptr));
    // The quotes and the line break have to be escaped in the file. A raw line break would split
    // the record in two and break the rule of one record per line.
    p.Set("quote", "say \"hi\"\n");
    sdk.SendCustomEvent("clayBarFull", p);
    sdk.SendCustomEvent("noParams");
    // Absent and empty parameters stay distinct: null in the file for the event above, an empty
    // object for this one.
    sdk.SendCustomEvent("emptyParams", AnalyticsParams{});
    sdk.ReportMissionStarted(7, {{"missionType", "regular"}, {"credit", 120}});
    sdk.ReportMissionCompleted(7, {{"credit", 200}});
    sdk.ReportMissionFailed(8, {}, "vip");
    sdk.SendCustomEvent("");  // refused
    Log::SetEnabled(false);

    const auto lines = AnalyticsLines();
    // Seven calls but six lines, since the event without a name is refused with one logged error.
    // The file is read while the SDK is still alive, so lines cannot sit in a buffer until it is
    // destroyed.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(sdk.AnalyticsLineCount(), 6);
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "clayBarFull");
    EXPECT_EQ(lines[0]["utc"], "2027-03-28T12:00:00.123Z");
    EXPECT_EQ(
        lines[0]["params"].dump(),
        R"({"missionID":5,"missionType":"regular","isSelected":true,"note":null,"quote":"say \"hi\"\n"})");
    EXPECT_TRUE(lines[1]["params"].is_null());
    EXPECT_TRUE(lines[2]["params"].is_object() && lines[2]["params"].empty());
    EXPECT_EQ(lines[3]["type"], "missionStarted");
    EXPECT_EQ(lines[3]["missionId"], 7);
    EXPECT_EQ(lines[3]["missionType"], "regular");
    EXPECT_EQ(lines[4]["type"], "missionCompleted");
    EXPECT_EQ(lines[5]["type"], "missionFailed");
    EXPECT_EQ(lines[5]["missionId"], 8);
    EXPECT_EQ(lines[5]["missionType"], "vip");
    // The mission type is left out of this call's parameters, and the member is then written as an
    // empty string rather than omitted.
    EXPECT_EQ(lines[4]["missionType"], "");
    // The log text has a format of its own: a space after each value, including the last, and True
    // with a capital where the file has true.
    EXPECT_TRUE(
        capture.Contains("Analytics: event clayBarFull with params: missionID = 5 missionType = regular "
                         "isSelected = True note = null "));
    EXPECT_TRUE(capture.Contains("Analytics: event noParams with params: null"));
    EXPECT_TRUE(capture.Contains("Analytics: event emptyParams with params: empty"));
    EXPECT_EQ(capture.Count(Log::Level::Error), 1u);

    // The in-memory history holds the same six records as the file, with parameters still typed.
    // The integer is read as int32_t, and std::get throws if another type was stored.
    const auto& history = sdk.AnalyticsHistory();
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[0].name, "clayBarFull");
    ASSERT_TRUE(history[0].params);
    EXPECT_EQ(std::get<int32_t>(*history[0].params->Get("missionID")), 5);
    EXPECT_FALSE(history[1].params);
    EXPECT_EQ(history[3].type, "missionStarted");
    EXPECT_EQ(history[3].missionId, 7);
    EXPECT_EQ(history[3].missionType, "regular");
    EXPECT_EQ(history[5].missionType, "vip");
}

TEST_F(PublisherSdkTest, AnalyticsKeepsEarlierLines) {
    {
        PublisherSdk sdk(settings);
        sdk.SendCustomEvent("first");
    }
    PublisherSdk sdk(settings);
    sdk.SendCustomEvent("second");
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(PublisherSdkTest, FullAnalyticsFileMovesAside) {
    // Small enough that six events do not fit in one file, so at least one move must take place.
    settings.analyticsMaxBytes = 300;
    PublisherSdk sdk(settings);
    for (int i = 0; i < 6; ++i)
        sdk.SendCustomEvent("event" + std::to_string(i), {{"index", i}});
    ASSERT_TRUE(std::filesystem::exists(dir / "analytics.jsonl.1"));
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 300u);
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl.1"), 300u);
    const auto lines = AnalyticsLines();
    // Whichever write triggers the move, the live file must exist afterwards and end with the
    // newest event. The count below covers lines written, not lines still in this file.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["name"], "event5");  // the newest line is always kept
    EXPECT_EQ(sdk.AnalyticsLineCount(), 6);
}

TEST_F(PublisherSdkTest, PromotionReadyAfterSetUp) {
    for (bool ready : {true, false}) {
        auto s = settings;
        s.promotionReady = ready;
        s.promotionDelay = {2, 0.f};
        PublisherSdk sdk(s);
        std::vector<bool> reports;
        sdk.OnPromotionReady.Add([&](bool r) { reports.push_back(r); });
        // Refused before set-up, and not counted in the shown total checked at the end.
        EXPECT_FALSE(sdk.ShowPromotion("moreApps"));
        sdk.Initialize();
        Frames(sdk, 2);
        // The report arrives after two frames in both cases, carrying false when no promotion is
        // available, so a listener is told either way.
        EXPECT_EQ(reports, std::vector<bool>{ready});
        EXPECT_EQ(sdk.ShowPromotion("moreApps"), ready);
        EXPECT_EQ(sdk.PromotionShownCount(), ready ? 1 : 0);
    }
}

TEST_F(PublisherSdkTest, TrackingConsentScripted) {
    for (bool granted : {true, false}) {
        auto s = settings;
        s.shouldAskForTracking = true;
        s.trackingGranted = granted;
        PublisherSdk sdk(s);
        std::optional<bool> shouldAsk;
        sdk.OnShouldAskForTracking.Add([&](bool a) { shouldAsk = a; });
        sdk.Initialize();
        sdk.Update(0.f);
        EXPECT_EQ(shouldAsk, true);
        std::optional<bool> answer;
        sdk.RequestTrackingAuthorization([&](bool g) { answer = g; });
        // The request only queues the answer, and the next Update delivers it.
        EXPECT_FALSE(answer);
        sdk.Update(0.f);
        EXPECT_EQ(answer, granted);
        EXPECT_EQ(sdk.GetTrackingStatus(), granted ? TrackingStatus::Granted : TrackingStatus::Denied);
        // Asked once: a later request repeats the answer without a new question.
        sdk.Settings().trackingGranted = !granted;
        // Cleared so that the next check can pass only if the second request delivers an answer of
        // its own.
        answer.reset();
        sdk.RequestTrackingAuthorization([&](bool g) { answer = g; });
        sdk.Update(0.f);
        EXPECT_EQ(answer, granted);
    }
}

TEST_F(PublisherSdkTest, InteractiveDialogsTakeTheBackKey) {
    // Interactive dialogs stay open until they are answered or dismissed, so no Update is needed
    // in this test.
    settings.interactive = true;
    PublisherSdk sdk(settings);
    sdk.Initialize();
    std::optional<bool> answer;
    sdk.RequestTrackingAuthorization([&](bool g) { answer = g; });
    ASSERT_TRUE(sdk.CurrentDialog());
    EXPECT_EQ(sdk.CurrentDialog()->kind, "tracking");
    sdk.ShowRateUs();  // a second dialog waits its turn out: ignored
    EXPECT_EQ(sdk.CurrentDialog()->kind, "tracking");
    EXPECT_TRUE(sdk.OnBackPressed());  // dismissing counts as a refusal
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(sdk.CurrentDialog());
    sdk.ShowPrivacySettings();
    EXPECT_EQ(sdk.CurrentDialog()->kind, "privacy");
    // A choice outside the dialog's range is refused and leaves the dialog open, which is why the
    // valid answer after it succeeds.
    EXPECT_FALSE(sdk.AnswerDialog(3));
    EXPECT_TRUE(sdk.AnswerDialog(0));
    // With no dialog left the key is not consumed and stays available to the game.
    EXPECT_FALSE(sdk.OnBackPressed());
}

TEST_F(PublisherSdkTest, RateUsPrivacyAndInternetCheck) {
    settings.privacySettingsAvailable = false;
    settings.online = false;
    PublisherSdk sdk(settings);
    sdk.Initialize();
    sdk.ShowRateUs();
    sdk.ShowRateUs();
    EXPECT_EQ(sdk.RateUsCount(), 2);
    EXPECT_FALSE(sdk.CurrentDialog());  // scripted: nothing waits for an answer
    EXPECT_FALSE(sdk.ShouldShowPrivacySettings());
    // Opens and counts even though the SDK has just said that the settings need not be offered.
    // The availability flag is advice for the caller and does not block the call.
    sdk.ShowPrivacySettings();
    EXPECT_EQ(sdk.PrivacySettingsShownCount(), 1);
    EXPECT_FALSE(sdk.IsInternetAvailable());
    // Settings changed on a live SDK take effect on the next query.
    sdk.Settings().online = true;
    EXPECT_TRUE(sdk.IsInternetAvailable());
    EXPECT_FALSE(sdk.OnBackPressed());
}

TEST_F(PublisherSdkTest, ResetInstanceGivesAFreshSdk) {
    PublisherSdk::ResetInstance(settings);
    PublisherSdk::Instance().Initialize();
    EXPECT_TRUE(PublisherSdk::Instance().IsInitialized());
    // The second reset has to drop the initialised state, so tests that use the shared instance do
    // not inherit it from each other.
    PublisherSdk::ResetInstance(settings);
    EXPECT_FALSE(PublisherSdk::Instance().IsInitialized());
}

}  // namespace
}  // namespace engine

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/platform/HeadlessImGui.h"

namespace engine {
namespace {

// Here no test code calls Update: running the world has to do it for the shared instance.
TEST_F(PublisherSdkTest, TheWorldPumpsItsSdkOnUnscaledTime) {
    WorldOptions wo;
    wo.utcAtStart = 1806235200.0;  // 2027-03-28T12:00:00Z
    World world(wo);
    // With no clock function set, timestamps come from the world's time, which starts at noon.
    settings.utcNowMillis = nullptr;  // the world's clock
    settings.remoteFetchDelay = {0, 0.5f};
    settings.advertLength = {0, 1.f};
    PublisherSdk& sdk = PublisherSdk::ResetInstance(settings);
    EXPECT_EQ(&PublisherSdk::Instance(), &sdk);
    std::optional<bool> fetched;
    sdk.OnRemoteFetchCompleted.Add([&](bool ok) { fetched = ok; });
    sdk.Initialize();
    world.RunFor(0.6f);
    EXPECT_EQ(fetched, true);

    // The game pauses itself (time scale 0) while the advert plays: the advert still ends.
    sdk.OnPauseMusic.Add([&](bool pause) { Time::SetTimeScale(pause ? 0.f : 1.f); });
    bool continued = false;
    ASSERT_TRUE(sdk.ShowInterstitial("state_endofgame", [&] { continued = true; }));
    world.RunFor(1.1f);
    EXPECT_TRUE(continued);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);

    sdk.SendCustomEvent("stamped");
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    // The world has run for 0.6 + 1.1 = 1.7 s, so the second is 01. Time frozen during the pause
    // would give 00. The first 19 characters leave out the fraction, which depends on how the run
    // divides into frames.
    EXPECT_EQ(lines[0]["utc"].get<std::string>().substr(0, 19), "2027-03-28T12:00:01");
}

TEST_F(PublisherSdkTest, OverlayCloseButtonEndsTheAdvert) {
    testing::HeadlessImGui ui(1280, 720);
    settings.interactive = true;
    settings.advertLength = {0, 3.f};
    PublisherSdk sdk(settings);
    sdk.Initialize();
    sdk.ShowBanners();
    sdk.Update(0.f);
    auto draw = [&] { sdk.DrawImGui(); };
    // Draws with a banner and nothing else, then the later frames add an advert and a dialog on
    // top of it.
    ui.Frame(draw);  // the banner
    std::optional<bool> reward;
    ASSERT_TRUE(sdk.ShowRewardedVideo("claimmultiplier", [&](bool r) { reward = r; }));
    sdk.Update(1.f);
    // The overlay is drawn once before the click, so the button already has its place on screen.
    ui.Frame(draw);
    EXPECT_FALSE(reward);
    // The close button lies 50 pixels from the right and top edges. Only 1 of the 3 seconds has
    // passed, so the click ends the advert without a reward, and the answer arrives during the
    // click's own frames.
    ui.Click(1280 - 50, 50, draw);  // closed before the countdown ended
    EXPECT_EQ(reward, false);
    EXPECT_FALSE(sdk.IsAdvertShowing());

    sdk.ShowRateUs();
    ui.Frame(draw);
    ASSERT_TRUE(sdk.CurrentDialog());
    EXPECT_TRUE(sdk.AnswerDialog(1));
    // One more frame checks that drawing copes with the dialog having just been answered.
    ui.Frame(draw);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Each member is applied or refused by itself, so one bad entry does not discard the others. A
// refused member leaves the existing value alone.
TEST(SdkSettingsFile, AppliesKnownMembersAndReportsTheRest) {
    SdkSettings s;
    s.analyticsPath = "/keep/me.jsonl";
    std::vector<std::string> problems;
    s.Apply(R"({"rewardedReady": false, "rewardedOutcome": "closedEarly", "advertLength": {"seconds": 5},
                "placementReady": {"vip": true, "bad": 1}, "bannerHeight": 90, "interactive": "yes",
                "remoteFetchDelay": {"frames": -2}, "analyticsPath": "/etc/passwd", "online": false,
                "interstitialPacingSeconds": 45})",
            &problems);
    EXPECT_FALSE(s.rewardedReady);
    EXPECT_EQ(s.rewardedOutcome, RewardedOutcome::ClosedEarly);
    EXPECT_FLOAT_EQ(s.advertLength.seconds, 5.f);
    EXPECT_EQ(s.advertLength.frames, 0);
    EXPECT_EQ(s.placementReady.at("vip"), true);
    // Entries inside a member are judged one by one too: "vip" is taken while "bad", which is not
    // a boolean, is dropped.
    EXPECT_FALSE(s.placementReady.count("bad"));
    EXPECT_EQ(s.bannerHeight, 90);
    EXPECT_FALSE(s.interactive);
    EXPECT_FLOAT_EQ(s.remoteFetchDelay.seconds, 0.5f);  // bad delay left as it was
    EXPECT_EQ(s.analyticsPath, "/keep/me.jsonl");       // paths never come from the file
    EXPECT_FALSE(s.online);
    EXPECT_FLOAT_EQ(s.interstitialPacingSeconds, 45.f);
    // The four are the placement "bad", the text given for interactive, the negative frame count
    // and the path.
    EXPECT_EQ(problems.size(), 4u);
    problems.clear();
    // A negative interval is refused and the 45 from the first call survives, so settings build up
    // over several calls.
    s.Apply(R"({"interstitialPacingSeconds": -1})", &problems);
    EXPECT_FLOAT_EQ(s.interstitialPacingSeconds, 45.f);
    EXPECT_EQ(problems.size(), 1u);
    problems.clear();
    s.Apply("[1]", &problems);
    EXPECT_EQ(problems, std::vector<std::string>{"not a JSON object"});
}

}  // namespace
}  // namespace engine

#include <random>

namespace engine {
namespace {

// Outside files (remote values, the settings script) may hold anything: no input crashes or hangs.
TEST_F(PublisherSdkTest, AnyRemoteOrSettingsTextIsSafe) {
    // The seeds mix well-formed documents, values of the wrong type or far beyond the range of an
    // int, top-level values that are not objects, and text that is not JSON. The last one has half
    // of a surrogate pair as its key.
    const std::string seeds[] = {
        R"({"a": "1", "b": 2, "c": [1, {"d": null}], "e": true})",
        R"({"advertLength": {"frames": 3, "seconds": 1.5}, "placementReady": {"x": true}})",
        R"({"bannerHeight": 1e300, "rewardedOutcome": ["watched"], "remoteFetchDelay": {"frames": 1.5}})",
        "",
        "{",
        "null",
        "[]",
        "\"text\"",
        "{\"\\ud800\": 1}",
    };
    // The fixed seed, and plain remainders in place of the library's distributions, give the same
    // inputs on every platform, so a failing input can be reproduced.
    std::mt19937 rng(1234);
    std::vector<std::string> inputs(std::begin(seeds), std::end(seeds));
    for (int i = 0; i < 400; ++i) {
        std::string s = seeds[rng() % std::size(seeds)];
        // One to four single-byte edits keep most of a seed's structure, so damaged texts can get
        // past the first characters of the parser.
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // An edit may have erased the last byte, and a remainder by zero is undefined.
            // Position 0 is still valid for an insertion into an empty string, while the other two
            // edits are skipped.
            const size_t at = s.empty() ? 0 : rng() % s.size();
            switch (rng() % 3) {
                case 0:
                    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng() % 256));
                    break;
                case 1:
                    if (!s.empty()) s.erase(at, 1);
                    break;
                default:
                    if (!s.empty()) s[at] = static_cast<char>(rng() % 256);
            }
        }
        inputs.push_back(std::move(s));
    }
    Log::Capture quiet;
    for (const std::string& text : inputs) {
        SdkSettings s;
        std::vector<std::string> problems;
        s.Apply(text, &problems);
        // Whatever the text, a negative height or frame count must not get through, whether the
        // member was applied or left at its default.
        EXPECT_GE(s.bannerHeight, 0);
        EXPECT_GE(s.advertLength.frames, 0);

        WriteRemote(text);
        auto rs = settings;
        // Without a delay, the single zero-length update below has to finish the fetch.
        rs.remoteFetchDelay = {};
        PublisherSdk sdk(rs);
        std::optional<bool> ok;
        sdk.OnRemoteFetchCompleted.Add([&](bool r) { ok = r; });
        sdk.Initialize();
        sdk.Update(0.f);
        // Success and failure are both acceptable, but there must be a report. This stops the test
        // on failure because the value is read next.
        ASSERT_TRUE(ok.has_value());
        if (!*ok) {
            // A failed fetch is all or nothing: no values from a partly read text remain.
            EXPECT_TRUE(sdk.RemoteValues().empty());
        }
    }
}

}  // namespace
}  // namespace engine
