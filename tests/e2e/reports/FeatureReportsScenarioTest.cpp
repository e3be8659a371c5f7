// What the publisher learns of the menu's features, played headless on the shipped content through taps:
// the lucky box, the shelf button and the ice offer reach the analytics sink with their values, and the
// reminder permission question does not count as the player coming back to a level.

#include <string>
#include <vector>

#include "analytics/SimpleAndroidNotifications.h"
#include "analytics/VantorAnalyticsLinker.h"
#include "platform/sdk/PublisherSdk.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

using Game::GameManager;

class FeatureReports : public meta_test::MetaScenario {
protected:
    ~FeatureReports() override {
        GameManager::IceSculptCheckMode = false;
        SimpleAndroidNotifications::permissionQuestionOpen = false;
    }
    // The records of one event name that reached the sink so far.
    static std::vector<engine::AnalyticsRecord> Sent(const std::string& name) {
        std::vector<engine::AnalyticsRecord> out;
        for (const auto& r : engine::PublisherSdk::Instance().AnalyticsHistory())
            if (r.type == "event" && r.name == name) out.push_back(r);
        return out;
    }
    static std::string Dictionary(const engine::AnalyticsRecord& r) {
        return r.params ? VantorAnalyticsLinker::ParametersToReadableString(&*r.params) : "none";
    }
    // Level starts that the sink heard as "continue".
    static int Continues() {
        int n = 0;
        for (const auto& r : engine::PublisherSdk::Instance().AnalyticsHistory()) {
            const engine::AnalyticsValue* t = r.params ? r.params->Get("missionStartedType") : nullptr;
            n += r.type == "missionStarted" && t && engine::AnalyticsParams::ValueText(*t) == "continue";
        }
        return n;
    }
    void LeaveAndReturn() {
        world_->SetApplicationFocus(false);
        Frames(2);
        world_->SetApplicationFocus(true);
        Frames(2);
    }
};

TEST_F(FeatureReports, TheLuckyBoxAndTheShelfButtonAreReported) {
    engine::PublisherSdk::Instance().Settings().online = true;
    Boot(5, 5);
    CloseCalendar();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup"); }, 60 * 3));
    Tap("UI/Screens/LuckyBox/Popup/Panel/Box0/UnClaimed/ClaimButton_DONTAPPLY");
    ASSERT_TRUE(RunUntil([] { return !Sent("luckGameClaim").empty(); }, 60 * 5));
    const auto claims = Sent("luckGameClaim");
    ASSERT_EQ(claims.size(), 1u);
    const std::string claim = Dictionary(claims[0]);
    EXPECT_NE(claim.find("claimType = free "), std::string::npos) << claim;
    EXPECT_NE(claim.find("attemptNumber = 1 online = 1 "), std::string::npos) << claim;
    // The fifth level is on the menu: the ad mission number is 5, reported one lower.
    EXPECT_EQ(claim.rfind("missionID = 4 ", 0), 0u) << claim;

    // A prize item comes in the gift box first; then the boxes close.
    if (RunUntil([] { return Shown("UI/Screens/GiftBox"); }, 30)) {
        Seconds(3.f);
        Tap("UI/Screens/GiftBox");
    }
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup/Panel/NoNeed"); }, 60 * 5));
    Tap("UI/Screens/LuckyBox/Popup/Panel/NoNeed");
    ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/Menu/Meta/Shelf"); }, 60 * 3));
    Tap("UI/Screens/Menu/Meta/Shelf");
    Frames(2);
    const auto opens = Sent("onShelfOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(Dictionary(opens[0]),
              "missionID = " + std::to_string(GameManager::inst->GetCurrentLevel() + 1) + " ");
}

TEST_F(FeatureReports, TheIceOfferDeclinedIsReportedAsSkipped) {
    GameManager::IceSculptCheckMode = true;
    selectedLevel_ = 3;
    Boot(3, 3);
    CloseCalendar();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/Menu/IceOffer"); }, 60 * 10));
    Frames(30);
    Tap("UI/Screens/Menu/IceOffer/LoseIt");
    Frames(2);
    const auto pops = Sent("iceLevelPopUp");
    ASSERT_EQ(pops.size(), 1u);
    // The saved level 3 counts from 0: the player is on the fourth mission; no ice level was played yet,
    // so the offer is for the first.
    EXPECT_EQ(Dictionary(pops[0]), "user_level = 4 challengeLevelID = 1 popup_action = skip online = 1 ");
}

TEST_F(FeatureReports, ThePermissionQuestionIsNoReturnToTheLevel) {
    ASSERT_NE(PlayFromStart(), nullptr);
    Frames(2);
    const int before = Continues();
    // Leaving the game and coming back in a level is a "continue".
    LeaveAndReturn();
    EXPECT_EQ(Continues(), before + 1);
    // The question takes the front while it is open; its answer gives it back.
    SimpleAndroidNotifications::permissionQuestionOpen = true;
    world_->SetApplicationFocus(false);
    Frames(2);
    SimpleAndroidNotifications::permissionQuestionOpen = false;
    world_->SetApplicationFocus(true);
    Frames(2);
    EXPECT_EQ(Continues(), before + 1) << "the question's answer was sent as a continue";
    // And the next real return counts again.
    LeaveAndReturn();
    EXPECT_EQ(Continues(), before + 2);
}

}  // namespace
