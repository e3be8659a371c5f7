// Tool skins in the menu, played headless on the shipped content: the TOOLS button with its badge, a skin
// whose day has come taken after a video and equipped, and kept even when its reward popup is skipped.

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelTryItPop.h"
#include "meta/OstrelButton.h"
#include "meta/ToolSkinModelControl.h"
#include "meta/ToolSkinProgress.h"
#include "meta/ToolSkinsController.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/EndOfGameScreen.h"

namespace {

class ToolSkinScenario : public meta_test::MetaScenario {
protected:
    ToolSkinScenario() { ToolSkinsController::Forget(); }
    ~ToolSkinScenario() override {
        ToolSkinsController::Forget();
        ABTest2_8_0::tool_skins_free = ABTest2_8_0::tool_skins_rv = 0;
    }
    // The end screen's plain claim, once it is offered: after the stars, and after the gift box when the
    // unlock bar fills on this level.
    void Claim() {
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        GiftDistribution* box = end->giftDistributionPopup.Get();
        auto offered = [&] { return end->claim && end->claim->GetGameObject()->IsActiveInHierarchy(); };
        ASSERT_TRUE(
            RunUntil([&] { return offered() || (box && box->GetGameObject()->IsActiveSelf()); }, 60 * 30));
        if (!offered())
            TakeTheGift(
                box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
                [&](engine::GameObject* g) { Tap(g->GetTransform()); });
        ASSERT_TRUE(RunUntil(offered, 60 * 15));
        Tap(end->claim.Get());
    }
    // The sculpting tool of the level being played, and whether it wears a skin.
    static ToolSkinModelControl* Tool() { return engine::FindObjectOfType<ToolSkinModelControl>(); }
};

TEST_F(ToolSkinScenario, TheEndScreenOffersTheDaysSkinAndTheNextLevelsToolWearsIt) {
    ABTest2_8_0::tool_skins_free = 1;
    // The map's first-visit guide was followed on an earlier day.
    engine::PlayerPrefs::SetInt("LevelGuide", 1);
    Boot(2, 2);
    CloseCalendar();
    CloseLuckyBox();
    Game::GameManager* gm = Game::GameManager::inst;
    // The second skin comes on day 4: the level before it ends with the offer.
    ASSERT_EQ(UIManager::inst->GetLevelDay() + 1,
              ToolSkinsController::GetSkinUnlockDay(ToolSkinType::Tool002));
    PlayFromMenu();
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->LoadedModel(), nullptr) << "the default tool";
    PlayLevel();
    Claim();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/ToolSkinRewardPopup/Panel/Claim"); }, 60 * 15));
    EXPECT_FALSE(Shown("UI/Screens/ToolSkinRewardPopup/Panel/RvClaim")) << "free mode: no video claim";
    EXPECT_EQ(Find("UI/Screens/ToolSkinRewardPopup/Panel/Name")->GetComponent<engine::ui::Text>()->GetText(),
              "Silver");
    // The offer waits for the player.
    Seconds(2.f);
    EXPECT_TRUE(Shown("UI/Screens/ToolSkinRewardPopup"));
    Screenshot("tool_skin_offer.png", [](const engine::Image& img) { PanelOverDim(img, 0.5f, 0.5f); });
    Tap("UI/Screens/ToolSkinRewardPopup/Panel/Claim/Button");
    EXPECT_FALSE(Shown("UI/Screens/ToolSkinRewardPopup"));
    EXPECT_EQ(ToolSkinsController::Instance().usingSkin(), ToolSkinType::Tool002);
    EXPECT_TRUE(ToolSkinsController::Instance().Model().IsUnlocked(ToolSkinType::Tool002));

    // The next level, built for the menu: its sculpting tool wears the silver skin in place of the handle.
    ASSERT_TRUE(RunUntil(
        [&] { return gm->GetState() == Game::GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 20));
    // The map opens on the level done with the next level's try-it offer: declined, and home.
    LevelTryItPop* offer = nullptr;
    ASSERT_TRUE(
        RunUntil([&] { return (offer = engine::FindObjectOfType<LevelTryItPop>()) != nullptr; }, 60 * 10));
    Tap(offer->noNeedButton.Get());
    LevelMainUIView* map = engine::FindObjectOfType<LevelMainUIView>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 5));
    Tap(map->homeButton.Get());
    PlayFromMenu();
    ToolSkinModelControl* tool = nullptr;
    RunUntil([&] { return (tool = Tool()) != nullptr; }, 60 * 5);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->LoadedModel(), nullptr) << "the tool kept its default look";
    EXPECT_EQ(tool->LoadedModel()->GetName().rfind("model_tool_002", 0), 0u)
        << tool->LoadedModel()->GetName();
    EXPECT_FALSE(tool->defaultModel->IsEnabled()) << "the handle still shows under the skin";
    EXPECT_EQ(tool->LoadedModel()->GetTransform()->GetParent(), tool->defaultModel->GetTransform());
}

TEST_F(ToolSkinScenario, SkippingTheEndScreensOfferLeavesTheToolAsItWas) {
    ABTest2_8_0::tool_skins_free = 1;
    Boot(2, 2);
    CloseCalendar();
    CloseLuckyBox();
    Game::GameManager* gm = Game::GameManager::inst;
    PlayFromMenu();
    PlayLevel();
    Claim();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/ToolSkinRewardPopup/Panel/Skip"); }, 60 * 15));
    Tap("UI/Screens/ToolSkinRewardPopup/Panel/Skip");
    EXPECT_FALSE(Shown("UI/Screens/ToolSkinRewardPopup"));
    EXPECT_EQ(ToolSkinsController::Instance().usingSkin(), ToolSkinType::Tool001);
    EXPECT_FALSE(ToolSkinsController::Instance().Model().IsUnlocked(ToolSkinType::Tool002));
    ASSERT_TRUE(RunUntil(
        [&] { return gm->GetState() == Game::GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 20));
}

TEST_F(ToolSkinScenario, ASkinUnlocksOnItsDayAfterAVideoAndIsEquipped) {
    Boot(4, 4);
    // The video form, as the remote configuration may set it.
    ABTest2_8_0::tool_skins_rv = 1;
    CloseCalendar();
    const int day = UIManager::inst->GetLevelDay();
    ASSERT_GE(day, 4) << "the second skin's day has not come";
    ASSERT_LT(day, 7);
    ASSERT_TRUE(Shown("UI/Screens/Menu/Meta/Tools"));
    // Under the button, the bar fills to where this day stands towards the next skin.
    {
        ASSERT_TRUE(Shown("UI/Screens/Menu/Meta/Tools/Progress/Bar"));
        auto* fill = Find("UI/Screens/Menu/Meta/Tools/Progress/Bar/Fill")->GetComponent<engine::ui::Image>();
        float from = 0.f, to = 0.f;
        ToolSkinProgress::CalculateProgress(day, from, to);
        Seconds(2.f);
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), to);
    }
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
