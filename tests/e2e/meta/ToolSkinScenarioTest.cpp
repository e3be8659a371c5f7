// Tool skins in the menu, played headless on the shipped content: the TOOLS button with its badge, a skin
// whose day has come taken after a video and equipped, and kept even when its reward popup is skipped.

#include "engine/ui/Text.h"
#include "meta/ToolSkinsController.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

class ToolSkinScenario : public meta_test::MetaScenario {
protected:
    ToolSkinScenario() { ToolSkinsController::Forget(); }
    ~ToolSkinScenario() override { ToolSkinsController::Forget(); }
};

TEST_F(ToolSkinScenario, ASkinUnlocksOnItsDayAfterAVideoAndIsEquipped) {
    Boot(4, 4);
    // The video form, as the remote configuration may set it.
    ABTest2_8_0::tool_skins_rv = 1;
    CloseCalendar();
    const int day = UIManager::inst->GetLevelDay();
    ASSERT_GE(day, 4) << "the second skin's day has not come";
    ASSERT_LT(day, 7);
    ASSERT_TRUE(Shown("UI/Screens/Menu/Meta/Tools"));
    EXPECT_TRUE(Shown("UI/Screens/Menu/Meta/Tools/redDot"));
    EXPECT_EQ(Find("UI/Screens/Menu/Meta/Tools/redDot/Text")->GetComponent<engine::ui::Text>()->GetText(),
              "1");
    Tap("UI/Screens/Menu/Meta/Tools");
    ASSERT_TRUE(Shown("UI/ToolSkinPopup"));
    const std::string p = "UI/ToolSkinPopup/Panel/";
    EXPECT_TRUE(Shown(p + "Skin1/Using"));
    EXPECT_TRUE(Shown(p + "Skin2/Video"));
    EXPECT_TRUE(Shown(p + "Skin3/DayLock"));
    EXPECT_EQ(Find(p + "Skin3/DayLock/Text")->GetComponent<engine::ui::Text>()->GetText(), "Day 7");
    Screenshot("tool_skins.png", [](const engine::Image& img) { PanelOverDim(img, 0.5f, 0.62f); });

    // A day-locked skin ignores the tap; the due one asks for a video.
    Tap(p + "Skin3");
    EXPECT_EQ(ToolSkinsController::Instance().usingSkin(), ToolSkinType::Tool001);
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap(p + "Skin2");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing() && Shown("UI/ToolSkinRewardPopup"); }, 60 * 10));
    EXPECT_EQ(Find("UI/ToolSkinRewardPopup/Panel/Name")->GetComponent<engine::ui::Text>()->GetText(),
              "Silver");
    EXPECT_TRUE(RunUntil([] { return Shown("UI/ToolSkinRewardPopup/Panel/Claim"); }, 5))
        << "paid already: a free claim";
    EXPECT_FALSE(Shown("UI/ToolSkinRewardPopup/Panel/RvClaim"));
    // Skipped after the video: the skin stays the player's and is equipped.
    Tap("UI/ToolSkinRewardPopup/Panel/Skip");
    EXPECT_FALSE(Shown("UI/ToolSkinRewardPopup"));
    EXPECT_TRUE(Shown(p + "Skin2/Using"));
    EXPECT_FALSE(Shown(p + "Skin1/Using"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ToolSkinModel::SaveKey, ""),
              R"({"UsingSkin":2,"UnlockedSkins":[2]})");
    EXPECT_FALSE(Shown("UI/Screens/Menu/Meta/Tools/redDot"));
    // Back to the default and to the silver one again: no second video.
    Tap(p + "Skin1");
    EXPECT_TRUE(Shown(p + "Skin2/Video") == false);
    Tap(p + "Skin2");
    EXPECT_FALSE(sdk.IsAdvertShowing());
    EXPECT_EQ(ToolSkinsController::Instance().usingSkin(), ToolSkinType::Tool002);
    Tap("UI/ToolSkinPopup/Panel/Back");
    EXPECT_FALSE(Shown("UI/ToolSkinPopup"));
}

}  // namespace
