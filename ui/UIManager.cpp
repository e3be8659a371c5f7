#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/DailyRewardUI.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "steps/sculpting/core/ClayBar.h"
#include "ui/EndOfGameScreen.h"
#include "ui/StepsWidget.h"

void UIManager::Awake() {
    if (inst && inst != this) {
        engine::Log::Error("Another UIManager was there");
        engine::DestroyImmediate(inst->GetGameObject());
    }
    inst = this;
    engine::DontDestroyOnLoad(GetGameObject());
    SubscribeScreens();
    ClayBarHooks::showWud = [](int i) {
        if (inst) inst->ShowWud(i);
    };
    ClayBarHooks::clayInit = [] {
        if (inst) inst->ClayInit();
    };
    ClayBarHooks::checkClayBarFull = [](int pieces) {
        if (inst) inst->CheckClayBarFull(pieces);
    };
    ClayBarHooks::hideClayBar = [] {
        if (inst) inst->HideClayBar();
    };
}

void UIManager::OnDestroy() {
    if (inst != this) return;
    inst = nullptr;
    ClayBarHooks::showWud = nullptr;
    ClayBarHooks::clayInit = nullptr;
    ClayBarHooks::checkClayBarFull = nullptr;
    ClayBarHooks::hideClayBar = nullptr;
}

void UIManager::HideClayBar() {
    if (engine::GameObject* bar = clayBar.Get()) bar->SetActive(false);
    clayFill_ = 0.f;
    flyMud = ClayBarHooks::flyMud = 0;
    flights_.clear();
}

void UIManager::ClayInit() {
    HideClayBar();
    using Game::GameManager;
    if (GameManager::clay_feature_active == 0 || GameManager::isClayLevel || GameManager::isRevengeLevel)
        return;
    if (engine::PlayerPrefs::GetInt("ClayEnd", 0) == 1) {
        engine::Log::Error("已经收集完成泥巴");
        return;
    }
    if (isShowClay) {
        engine::Log::Error("本关卡已经收集过泥巴");
        return;
    }
    isShowClay = true;
    if (engine::GameObject* bar = clayBar.Get()) bar->SetActive(true);
    flyMud = ClayBarHooks::flyMud = 0;
    flights_.clear();
    const int saved = engine::PlayerPrefs::GetInt("CurClayIndex", 0);
    clayFill_ = static_cast<float>(saved) / 3.f;
    if (saved > 2)
        if (engine::GameObject* bar = clayBar.Get()) bar->SetActive(false);
}

void UIManager::CheckClayBarFull(int pieces) {
    if (Game::GameManager::isRevengeLevel || pieces < 3 || engine::PlayerPrefs::GetInt("CurClayIndex", 0) < 2)
        return;
    if (isSendClayBarFull) return;
    isSendClayBarFull = true;
    if (Game::GameManager::clayBarFull.HasSubscribers()) Game::GameManager::clayBarFull.Invoke();
}

void UIManager::ShowWud(int index) {
    engine::GameObject* bar = clayBar.Get();
    if (!bar || !bar->IsActiveInHierarchy()) return;
    flights_.push_back(index);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void UIManager::LightOff() {
    SetActive(stepBar, false);
    SetActive(homeButton, false);
    SetActive(coinCounter, false);
    if (engine::GameObject* v = vipBadge.Get()) v->GetTransform()->SetLocalScale({0, 0, 0});
}

void UIManager::LightOn() {
    UIManager* live = inst ? inst : this;
    SetActive(live->stepBar, true);
    SetActive(live->homeButton, true);
    SetActive(live->coinCounter, true);
    if (engine::GameObject* v = live->vipBadge.Get()) v->GetTransform()->SetLocalScale({1, 1, 1});
}

engine::Coroutine UIManager::OpenShop() {
    Game::GameManager* gm = Game::GameManager::inst;
    if (gm && !gm->isPlaying()) {
        engine::PlayerPrefs::SetInt("ShowShopBtn", 1);
        StoreButtonDataManager::SkipRV = true;
        gm->GoToShop();
    }
    co_return;
}

ENGINE_TYPE(UIManager, "UIManager", engine::Component) {
    t.Field("dailyRewardUI", &UIManager::dailyRewardUI);
    t.Field("clayBar", &UIManager::clayBar);
    t.Field("stepBar", &UIManager::stepBar);
    t.Field("homeButton", &UIManager::homeButton);
    t.Field("coinCounter", &UIManager::coinCounter);
    t.Field("vipBadge", &UIManager::vipBadge);
    t.Field("inputs", &UIManager::inputs);
    t.Field("menu", &UIManager::menu);
    t.Field("hud", &UIManager::hud);
    t.Field("shopUI", &UIManager::shopUI);
    t.Field("endOfGame", &UIManager::endOfGame);
    t.Field("endOfGameDelay", &UIManager::endOfGameDelay);
    t.Field("tapToPlay", &UIManager::tapToPlay);
    t.Field("levelText", &UIManager::levelText);
    t.Field("levelTextGame", &UIManager::levelTextGame);
    t.Field("levelTextFormatting", &UIManager::levelTextFormatting);
    t.Field("startText", &UIManager::startText);
    t.Field("stepsWidget", &UIManager::stepsWidget);
    t.Field("stepsProgressionRoot", &UIManager::stepsProgressionRoot);
    t.Field("stepProgression", &UIManager::stepProgression);
    t.Field("progressionToFillAmount", &UIManager::progressionToFillAmount);
    t.Field("progressionLerp", &UIManager::progressionLerp);
    t.Field("ignoreLastStep", &UIManager::ignoreLastStep);
    t.Field("pulseProgression", &UIManager::pulseProgression);
    t.Field("pulseProgressionDelay", &UIManager::pulseProgressionDelay);
    t.Field("pulseProgressionDuration", &UIManager::pulseProgressionDuration);
    t.Field("pulseProgressionScale", &UIManager::pulseProgressionScale);
    t.Field("pulseProgressionColorEase", &UIManager::pulseProgressionColorEase);
    t.Method("EndOfGameInvoke", &UIManager::EndOfGameInvoke);
    t.Method("OnTapPlay", &UIManager::OnTapPlay);
    t.Method("OpenShop", &UIManager::OpenShop);
    t.Method("LightOn", &UIManager::LightOn);
    t.Method("LightOff", &UIManager::LightOff);
}
