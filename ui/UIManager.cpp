/*
 * Keeps the single UI root alive across scenes and runs its clay bar, show-scene HUD and automatic
 * shop opening. Awake installs lambdas in the static hook tables, through which the sculpting
 * steps and level flow reach the root without holding a pointer to it; OnDestroy empties them. For
 * the clay bar, ClayInit prepares a level, ShowWud starts one FlyWud coroutine per piece, and each
 * flight ends by raising the fill and asking CheckClayBarFull whether to report. InitWud cancels
 * whatever flights and tweens are still under way.
 */
#include "ui/UIManager.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "steps/sculpting/clay/ShowGlowHooks.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "ui/AndroidBackButton.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/ScreenHelpers.h"
#include "ui/StepsWidget.h"

void UIManager::Awake() {
    if (inst && inst != this) {
        engine::Log::Error("Another UIManager was there");
        // The old root goes while inst still points to it, so its OnDestroy can clear the hooks
        // before this one installs its own. Installing them first would let that cleanup wipe
        // them.
        engine::DestroyImmediate(inst->GetGameObject());
    }
    inst = this;
    engine::DontDestroyOnLoad(GetGameObject());
    SubscribeScreens();
    // The hooks look up inst at call time instead of capturing this, so they follow whichever root
    // is live and do nothing when there is none.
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
    // A back press during a dark show leaves it with the room light on and the bars back.
    Game::AndroidBackButton::OnBackButtonClick.Add(this, [] {
        Game::GameManager* gm = Game::GameManager::inst;
        Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
        // The cast gives null for any other kind of step, so a back press outside a glow view
        // changes nothing here.
        if (auto* show = steps ? dynamic_cast<Game::ShowStep*>(steps->GetCurrentStep()) : nullptr;
            show && show->IsGlowView())
            show->ChangeLight(2);
    });
    Game::FlowHooks& flow = Game::FlowHooks::Get();
    // The two flags are cleared even with no root alive, since they live in ClayBarHooks and not
    // in this object.
    flow.leaveClayBar = [] {
        if (inst) inst->HideClayBar();
        addClay = false;
        isShowClay = false;
    };
    // Clearing only this flag lets ClayInit set the bar up again for the level; addClay and the
    // bar itself stay as they are.
    flow.restartClayBar = [] { isShowClay = false; };
    flow.showDailyReward = [] {
        if (!inst) return;
        if (engine::Component* d = inst->dailyRewardUI.Get()) d->GetGameObject()->SetActive(true);
    };
    ShowGlowHooks::screens = [](bool on) {
        if (!inst) return;
        if (on)
            inst->LightOn();
        else
            inst->LightOff();
    };
}

void UIManager::OnDestroy() {
    // A root that has already been replaced must not touch the hooks, which by then belong to its
    // successor.
    if (inst != this) return;
    inst = nullptr;
    ClayBarHooks::showWud = nullptr;
    ClayBarHooks::clayInit = nullptr;
    ClayBarHooks::checkClayBarFull = nullptr;
    ClayBarHooks::hideClayBar = nullptr;
    Game::FlowHooks& flow = Game::FlowHooks::Get();
    flow.leaveClayBar = flow.restartClayBar = flow.showDailyReward = nullptr;
    ShowGlowHooks::screens = nullptr;
}

// Besides hiding the bar this cancels every flight and zeroes the fill, so progress on screen is
// lost; ClayInit restores it from the saved index.
void UIManager::HideClayBar() {
    ShowClayBar(false);
    InitWud();
    SetClayFill(0.f);
}

// Order matters: coroutines stop first so none can start another tween, then the fill tweens and
// piece tweens are killed, and only then are the pieces reset. A tween left running would
// overwrite the new scale or the fill.
void UIManager::InitWud() {
    // UIManager::flyMud is a reference to the hook's counter, so both names reach one integer.
    flyMud = ClayBarHooks::flyMud = 0;
    flights_.clear();
    for (engine::CoroutineHandle& h : corouList_)
        StopCoroutine(h);
    corouList_.clear();
    for (engine::Tween& t : tweenList_)
        t.Kill();
    tweenList_.clear();
    for (auto& ref : MudList) {
        engine::Transform* piece = ref.Get();
        if (!piece) continue;
        engine::Tweens::Kill(piece);
        // Pieces wait at scale zero, scattered up to about 50 units sideways and 100 up or down,
        // until FlyWud pops them out.
        piece->SetLocalScale(engine::Vec3(0.f));
        piece->SetLocalPosition({static_cast<float>(engine::Random::Range(-50, 50)),
                                 static_cast<float>(engine::Random::Range(-100, 100)), 0.f});
    }
}

void UIManager::SetClayFill(float f) {
    clayFill_ = f;
    if (engine::ui::Image* img = LineImg.Get()) img->SetFillAmount(f);
}

// Counts coroutines only: a flight whose fill tween is still rising no longer counts, though its
// coroutine has ended.
int UIManager::FlightsRunning() const {
    int n = 0;
    for (const engine::CoroutineHandle& h : corouList_)
        n += h.IsRunning() ? 1 : 0;
    return n;
}

// The timeline for one piece: it pops out over 0.3 s, starts towards the fill image at 1 s, and
// vanishes at 2 s as the fill begins to rise for another second. The piece is fetched again after
// each wait because it may have been destroyed meanwhile. A missing piece or image skips its
// animation, but the fill still rises.
engine::Coroutine UIManager::FlyWud(int pindex) {
    if (pindex > 2) addClay = true;
    // pindex counts from 1. Zero would wrap to a huge size_t, which the bounds check turns into no
    // piece.
    const size_t at = static_cast<size_t>(pindex - 1);
    engine::Transform* piece = at < MudList.size() ? MudList[at].Get() : nullptr;
    if (piece) engine::DOScale(piece, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    co_await engine::WaitForSeconds(1.f);
    engine::ui::Image* fill = LineImg.Get();
    if ((piece = at < MudList.size() ? MudList[at].Get() : nullptr) && fill)
        engine::DOMove(piece, fill->GetTransform()->GetPosition(), 1.f).SetEase(engine::Ease::InOutQuad);
    co_await engine::WaitForSeconds(1.f);
    if ((piece = at < MudList.size() ? MudList[at].Get() : nullptr)) {
        engine::Tweens::Kill(piece);
        piece->SetLocalScale(engine::Vec3(0.f));
    }
    const float from = clayFill_;
    // Each piece adds a ninth, so three add about a third (3 x 0.11112 = 0.33336), the same step
    // ClayInit uses per saved index. The tween outlives this coroutine, so it is kept in
    // tweenList_ for InitWud to kill.
    tweenList_.push_back(engine::Tween::Float(from, from + 0.11112f, 1.f, [this](float v) {
                             SetClayFill(v);
                         }).SetTarget(this));
    // Asked as the fill starts to rise, not when it is done, so the report can come about a second
    // before the bar looks full.
    CheckClayBarFull(pindex);
}

void UIManager::ClayInit() {
    // Hiding comes first so that each early return below leaves the bar hidden and empty.
    HideClayBar();
    using Game::GameManager;
    if (GameManager::clay_feature_active == 0 || GameManager::isClayLevel || GameManager::isRevengeLevel)
        return;
    // A saved "ClayEnd" of 1 means the collection is complete; the message says the mud has all
    // been collected.
    if (engine::PlayerPrefs::GetInt("ClayEnd", 0) == 1) {
        engine::Log::Error("已经收集完成泥巴");
        return;
    }
    // The once-per-level latch: it holds until the leaveClayBar or restartClayBar hook clears it.
    // The message says this level has already collected its mud.
    if (isShowClay) {
        engine::Log::Error("本关卡已经收集过泥巴");
        return;
    }
    isShowClay = true;
    ShowClayBar(true);
    InitWud();
    const int saved = engine::PlayerPrefs::GetInt("CurClayIndex", 0);
    // Each saved step is a third of the bar: an index of 2 starts it at about 0.667, and the
    // level's three pieces bring it to 1. Above 2 there is nothing left to fill, so the bar is
    // hidden again.
    SetClayFill(static_cast<float>(saved) / 3.f);
    if (saved > 2) ShowClayBar(false);
}

void UIManager::CheckClayBarFull(int pieces) {
    // Both conditions must hold: the third piece has landed and two thirds were already saved.
    // With an index of 1, the third piece only brings the bar to about 0.667, so nothing is sent.
    if (Game::GameManager::isRevengeLevel || pieces < 3 || engine::PlayerPrefs::GetInt("CurClayIndex", 0) < 2)
        return;
    if (isSendClayBarFull) return;
    // Set before the event, so a subscriber that leads back here cannot send it twice. It is set
    // even when nobody is subscribed.
    isSendClayBarFull = true;
    if (Game::GameManager::clayBarFull.HasSubscribers()) Game::GameManager::clayBarFull.Invoke();
}

void UIManager::ShowWud(int index) {
    engine::Transform* bar = ClayBar.Get();
    // Pieces asked for while the bar or one of its parents is inactive are dropped, not queued.
    if (!bar || !bar->GetGameObject()->IsActiveInHierarchy()) return;
    // Entries stay after their piece lands; the list holds every flight started since the last
    // InitWud.
    flights_.push_back(index);
    corouList_.push_back(StartCoroutine(FlyWud(index)));
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
using screens::ShowOf;
}  // namespace

void UIManager::ShowClayBar(bool on) {
    ShowOf(ClayBar, on);
}

void UIManager::LightOff() {
    ShowOf(StepUI, false);
    ShowOf(HomeBtnUI, false);
    ShowOf(CoinUI, false);
    // The badge is scaled to nothing instead of being deactivated, so its active state is
    // untouched and LightOn cannot switch on a badge that was off.
    if (engine::Transform* v = VIPUI.Get()) v->SetLocalScale({0, 0, 0});
}

void UIManager::LightOn() {
    // Restores the live root's pieces even when called on another instance; this serves only when
    // inst is null.
    UIManager* live = inst ? inst : this;
    ShowOf(live->StepUI, true);
    ShowOf(live->HomeBtnUI, true);
    ShowOf(live->CoinUI, true);
    if (engine::Transform* v = live->VIPUI.Get()) v->SetLocalScale({1, 1, 1});
}

// Requires the store's auto-open switch, level day 5 or later, the menu state and no "ShowShopBtn"
// key, whatever its value. True means OpenShop has been started, not that the shop is open yet.
bool UIManager::CheckShowShopBtn() {
    Game::GameManager* gm = Game::GameManager::inst;
    if (!StoreButtonDataManager::IsStoreAutoOpen() || engine::PlayerPrefs::HasKey("ShowShopBtn") ||
        GetLevelDay() < 5 || !gm || gm->GetState() != Game::GameManager::State::Menu)
        return false;
    StartCoroutine(OpenShop());
    return true;
}

void UIManager::FreshClayBtn() {
    engine::ui::Button* b = ClayBtn.Get();
    if (!b) return;
    const bool onOffer = engine::PlayerPrefs::GetInt("ClayEnd", 0) == 1;
    b->GetGameObject()->SetActive(onOffer);
    if (!onOffer) return;
    // For any other start_rv both looks keep their previous state, and a tap ends in Clay()'s
    // error branch.
    if (Game::GameManager::start_rv == 1 || Game::GameManager::start_rv == 0) {
        SetActive(ClayBtnRV, Game::GameManager::start_rv == 1);
        SetActive(ClayBtnNotRv, Game::GameManager::start_rv == 0);
    }
}

engine::Coroutine UIManager::OpenShop() {
    co_await engine::WaitForSeconds(1.f);
    Game::GameManager* gm = Game::GameManager::inst;
    // Play may have started during the one-second wait. The shop then stays shut and the key is
    // not written, so the automatic opening remains available for later.
    if (gm && !gm->isPlaying()) {
        engine::PlayerPrefs::SetInt("ShowShopBtn", 1);
        engine::PlayerPrefs::Save();
        // Must be set before GoToShop, so that it is already in force when the state changes.
        StoreButtonDataManager::SkipRV = true;
        gm->GoToShop();
    }
    co_return;
}

ENGINE_TYPE(UIManager, "UIManager", engine::Component) {
    t.Field("dailyRewardUI", &UIManager::dailyRewardUI);
    t.Field("ClayBar", &UIManager::ClayBar);
    t.Field("LineImg", &UIManager::LineImg);
    t.Field("MudList", &UIManager::MudList);
    t.Field("CurClayIndex", &UIManager::CurClayIndex);
    t.Field("StepUI", &UIManager::StepUI);
    t.Field("HomeBtnUI", &UIManager::HomeBtnUI);
    t.Field("CoinUI", &UIManager::CoinUI);
    t.Field("VIPUI", &UIManager::VIPUI);
    t.Field("vip", &UIManager::vip);
    t.Field("debug", &UIManager::debug);
    t.Field("menuPopupManager", &UIManager::menuPopupManager);
    t.Field("ClayBtn", &UIManager::ClayBtn);
    t.Field("ClayBtnRV", &UIManager::ClayBtnRV);
    t.Field("ClayBtnNotRv", &UIManager::ClayBtnNotRv);
    t.Field("inputs", &UIManager::inputs);
    t.Field("menu", &UIManager::menu);
    t.Field("hud", &UIManager::hud);
    t.Field("shopUI", &UIManager::shopUI);
    t.Field("endOfGame", &UIManager::endOfGame);
    t.Field("m_rateUsRewardUI", &UIManager::m_rateUsRewardUI);
    t.Field("endOfGameDelay", &UIManager::endOfGameDelay);
    t.Field("tapToPlay", &UIManager::tapToPlay);
    t.Field("tapToPlayVIP", &UIManager::tapToPlayVIP);
    t.Field("tapToSkipVIP", &UIManager::tapToSkipVIP);
    t.Field("skipVIPLoadLevelDelay", &UIManager::skipVIPLoadLevelDelay);
    t.Field("customerSayingByeDelay", &UIManager::customerSayingByeDelay);
    t.Field("vipTitle", &UIManager::vipTitle);
    t.Field("vipBonus", &UIManager::vipBonus);
    t.Field("vipBonusTextFormatting", &UIManager::vipBonusTextFormatting);
    t.Field("m_iceSculptPanel", &UIManager::m_iceSculptPanel);
    t.Field("tryItText", &UIManager::tryItText);
    t.Field("loseItText", &UIManager::loseItText);
    t.Field("iceTryText", &UIManager::iceTryText);
    t.Field("tryItButton", &UIManager::tryItButton);
    t.Field("loseItButton", &UIManager::loseItButton);
    t.Field("iceButton", &UIManager::iceButton);
    t.Field("m_sculptIcon", &UIManager::m_sculptIcon);
    t.Field("m_iceButtonIcon", &UIManager::m_iceButtonIcon);
    t.Field("m_iceSculptIcons", &UIManager::m_iceSculptIcons);
    t.Field("m_iceSculptButtonIcons", &UIManager::m_iceSculptButtonIcons);
    t.Field("ScreenFlash", &UIManager::ScreenFlash);
    t.Field("polaroids", &UIManager::polaroids);
    t.Field("polaroidsPopup", &UIManager::polaroidsPopup);
    t.Field("minLevelForPolaroids", &UIManager::minLevelForPolaroids);
    t.Field("partile", &UIManager::partile);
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
    t.Method("OnTapPlayVIP", &UIManager::OnTapPlayVIP);
    t.Method("OnTapSkipVIP", &UIManager::OnTapSkipVIP);
    // OnTapSkipVIP passes this exact string to Invoke. If the two differ, the delayed call cannot
    // find the method and input stays off after a VIP skip.
    t.Method("LoadNextLevelInvoke", &UIManager::LoadNextLevelInvoke);
    t.Method("Clay", &UIManager::Clay);
    t.Method("OnLoseItButton", &UIManager::OnLoseItButton);
    t.Method("ShowScreenFlash", &UIManager::ShowScreenFlash);
    t.Method("PlayChangeHeadParticle", &UIManager::PlayChangeHeadParticle);
    t.Method("OpenShop", &UIManager::OpenShop);
    t.Method("LightOn", &UIManager::LightOn);
    t.Method("LightOff", &UIManager::LightOff);
}
