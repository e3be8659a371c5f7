// The UI root's clay bar as the sculpting steps reach it through their hooks.

#include <gtest/gtest.h>

#include "game/flow/FlowHooks.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "tests/game/flow/FlowFixture.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

// Sets up a bare UI root with a clay bar below it and drives it through ClayBarHooks, as the
// sculpting steps do, or directly on UIManager. The saved numbers CurClayIndex and ClayEnd decide
// how full the bar is and whether it may show. The flags on UIManager are static and outlive a
// test, so the fixture resets them before each one. Further tests use the same root for level
// builds, floating texts and the darkened HUD.
class ClayBarTest : public flow_test::FlowTest {
protected:
    ClayBarTest() {
        UIManager::isSendClayBarFull = false;
        auto* go = engine::GameObject::Create("UI");
        // Kept inactive until ClayBar is assigned, so that the root already has its bar when
        // activation starts it up.
        go->SetActive(false);
        ui = go->AddComponent<UIManager>();
        bar = engine::GameObject::Create("ClayBar", go->GetTransform());
        ui->ClayBar = bar->GetTransform();
        go->SetActive(true);
        // What a level build does first; an earlier test may have left its bar up.
        Game::FlowHooks::Call(Game::FlowHooks::Get().restartClayBar);
    }
    ~ClayBarTest() override { UIManager::isSendClayBarFull = false; }
    UIManager* ui = nullptr;
    engine::GameObject* bar = nullptr;
};

TEST_F(ClayBarTest, ShownOncePerLevelWithTheSavedFill) {
    engine::PlayerPrefs::SetInt("CurClayIndex", 1);
    ClayBarHooks::ClayInit();
    EXPECT_TRUE(bar->IsActiveSelf());
    EXPECT_TRUE(UIManager::isShowClay);
    // The bar holds three parts, so a saved index of 1 fills a third of it.
    EXPECT_FLOAT_EQ(ui->ClayFill(), 1.f / 3.f);
    ClayBarHooks::ShowWud(1);
    EXPECT_EQ(ui->FlyingPieces(), std::vector<int>{1});
    engine::Log::Capture log;
    // The second call in the same level is refused. It also hides the bar and drops the piece that
    // was still flying.
    ClayBarHooks::ClayInit();
    EXPECT_TRUE(log.Contains("本关卡已经收集过泥巴"));
    EXPECT_FALSE(bar->IsActiveSelf());
    EXPECT_TRUE(ui->FlyingPieces().empty());
}

TEST_F(ClayBarTest, RefusedByTheFeatureTheLevelKindOrACompletedBar) {
    GameManager::isRevengeLevel = true;
    ui->ClayInit();
    EXPECT_FALSE(UIManager::isShowClay);
    GameManager::isRevengeLevel = false;
    engine::PlayerPrefs::SetInt("ClayEnd", 1);
    engine::Log::Capture log;
    ui->ClayInit();
    EXPECT_TRUE(log.Contains("已经收集完成泥巴"));
    EXPECT_FALSE(UIManager::isShowClay);
    engine::PlayerPrefs::SetInt("ClayEnd", 0);
    // An index of 3 fills the bar, 3 / 3. Unlike ClayEnd this does not refuse the show: isShowClay
    // goes up, and only the bar object is hidden.
    engine::PlayerPrefs::SetInt("CurClayIndex", 3);
    ui->ClayInit();
    EXPECT_TRUE(UIManager::isShowClay);
    EXPECT_FALSE(bar->IsActiveSelf());  // a full bar hides again
    ClayBarHooks::ShowWud(2);           // and takes no pieces while hidden
    EXPECT_TRUE(ui->FlyingPieces().empty());
}

TEST_F(ClayBarTest, FullBarIsReportedOnce) {
    int full = 0;
    auto t = GameManager::clayBarFull.Add([&] { ++full; });
    engine::PlayerPrefs::SetInt("CurClayIndex", 1);
    // The saved index and the argument must both fit: index 1 with 3 and index 2 with 2 report
    // nothing, while index 2 with 3 does.
    ClayBarHooks::CheckClayBarFull(3);
    EXPECT_EQ(full, 0);
    engine::PlayerPrefs::SetInt("CurClayIndex", 2);
    ClayBarHooks::CheckClayBarFull(2);
    EXPECT_EQ(full, 0);
    ClayBarHooks::CheckClayBarFull(3);
    // The same index and argument once more: the condition still holds, but the event must not be
    // sent again.
    ClayBarHooks::CheckClayBarFull(3);
    EXPECT_EQ(full, 1);
    GameManager::clayBarFull.Remove(t);
}

// A level left with its bar up, by any road out of it, never keeps the next build's bar away.
TEST_F(ClayBarTest, EveryLevelBuildLetsTheBarShowAgain) {
    GameManager* gm = flow_test::BootMain(world());
    ASSERT_NE(gm, nullptr);
    const std::pair<const char*, void (*)(GameManager*)> roads[] = {
        {"skip", [](GameManager* g) { g->Skip(); }},
        {"menu", [](GameManager* g) { g->CreateLevel(GameManager::SequenceMode::Menu); }},
        {"retry", [](GameManager* g) { g->Restart(); }},
    };
    for (const auto& [name, road] : roads) {
        world().RunFor(0.5f);  // past the repeat guard of the last build
        // Raised anew before each road. Otherwise the false left by the previous pass would
        // satisfy the check without this road having done anything.
        UIManager::isShowClay = true;
        road(gm);
        ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !gm->IsBuilding(); })) << name;
        EXPECT_FALSE(UIManager::isShowClay) << name;
    }
}

TEST_F(ClayBarTest, HooksGoWithTheUiRoot) {
    // The root is gone at once and no frame runs in between, so its teardown itself must take the
    // hooks away before the call below.
    engine::DestroyImmediate(ui->GetGameObject());
    EXPECT_EQ(UIManager::inst, nullptr);
    ClayBarHooks::ClayInit();  // nothing to call, nothing breaks
    EXPECT_FALSE(UIManager::isShowClay);
}

}  // namespace

#include "engine/ui/RectTransform.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/helpers/FloatingTextComponent.h"
#include "foundation/helpers/ScriptableText.h"
#include "foundation/helpers/ScriptableTextTypeList.h"

// Floating texts never outlive the game state they were shown in.
TEST_F(ClayBarTest, AStateChangeClearsTheFloatingTexts) {
    engine::GameObject* templ = engine::GameObject::Create("Text");
    templ->AddComponent<engine::ui::RectTransform>();
    templ->AddComponent<FloatingTextComponent>();
    templ->SetActive(false);
    auto* list = engine::DataAsset::CreateInstance<ScriptableTextTypeList>();
    ScriptableText style;
    style.onScreen = true;
    list->scriptableText = {style};
    engine::GameObject* host = engine::GameObject::Create("FloatingText");
    host->SetActive(false);
    auto* texts = host->AddComponent<FloatingText>();
    // Pool size, template and style list are assigned while the host is inactive, so they are in
    // place before the component starts.
    texts->poolSize = 1;
    texts->objectToPool = templ;
    texts->textTypeList = list;
    host->SetActive(true);
    world().Step(0.02f);
    ASSERT_EQ(FloatingText::instance.Get(), texts);
    texts->InitializeScriptableText(0, engine::Vec3(0.f), "+5");
    ASSERT_TRUE(texts->isShowingAnything());
    // Only the event is sent, and this test creates no GameManager, so the texts must be listening
    // to the event itself.
    GameManager::OnStateChanged.Invoke(GameManager::State::Shop, GameManager::State::Menu);
    EXPECT_FALSE(texts->isShowingAnything());
}

// A dark show hides the HUD's step bar, home button and coins and shrinks the VIP badge; the light brings
// them back.
TEST_F(ClayBarTest, TheHudStepsAsideForADarkShowAndComesBack) {
    auto piece = [&](const char* name) {
        return engine::GameObject::Create(name, ui->GetTransform())->GetTransform();
    };
    ui->StepUI = piece("StepUI");
    ui->HomeBtnUI = piece("Home");
    ui->CoinUI = piece("Coins");
    ui->VIPUI = piece("Vip");
    ui->LightOff();
    for (engine::Transform* t : {ui->StepUI.Get(), ui->HomeBtnUI.Get(), ui->CoinUI.Get()})
        EXPECT_FALSE(t->GetGameObject()->IsActiveSelf()) << t->GetGameObject()->GetName();
    EXPECT_TRUE(ui->VIPUI->GetGameObject()->IsActiveSelf());
    // The badge is shrunk to nothing but stays active, unlike the three pieces above, so its scale
    // has to be checked as well as its active flag.
    EXPECT_EQ(ui->VIPUI->GetLocalScale(), engine::Vec3(0.f));
    ui->LightOn();
    for (engine::Transform* t : {ui->StepUI.Get(), ui->HomeBtnUI.Get(), ui->CoinUI.Get()})
        EXPECT_TRUE(t->GetGameObject()->IsActiveSelf()) << t->GetGameObject()->GetName();
    EXPECT_EQ(ui->VIPUI->GetLocalScale(), engine::Vec3(1.f));
}
