/*
 * Runs an offer popup with three buttons: a free start, a start paid for with a video, and a
 * decline that appears later. Init picks which start button shows; each way out through a button
 * reports true or false through OnClose, which is then cleared, and hides the popup. Both starts
 * end in StartClay, while the decline goes through an interstitial first.
 */
#include "ui/ClayPop.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "ui/ClayStart.h"
#include "ui/EndOfGameScreen.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIManager.h"

using Game::GameManager;
using screens::ShowOf;

namespace {
void Wire(ClayPop* pop, const engine::Ref<engine::Transform>& t, void (ClayPop::*fn)()) {
    // An unset reference or an object with no button is passed over.
    engine::Transform* x = t.Get();
    engine::ui::Button* b = x ? x->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (b) b->onClick.Add(pop, [pop, fn] { (pop->*fn)(); });
}
}  // namespace

void ClayPop::Awake() {
    Wire(this, TryBtn, &ClayPop::TryBtnClick);
    Wire(this, RVTryBtn, &ClayPop::RVTryBtnClick);
    Wire(this, ThankBtn, &ClayPop::ThankBtnClick);
}

void ClayPop::OnDisable() {
    OnClose.Clear();
}

void ClayPop::OnDestroy() {
    OnClose.Clear();
}

void ClayPop::Init() {
    skipping_ = false;
    const bool rv = GameManager::start_rv != 0;
    ShowOf(TryBtn, !rv);
    ShowOf(RVTryBtn, rv);
    ShowOf(ThankBtn, false);
    // Drops a timer left from an earlier Init, which would bring the button up before this
    // showing's 3 s are over.
    CancelInvoke("DelayShowThankBtn");
    Invoke("DelayShowThankBtn", 3.f);
}

void ClayPop::DelayShowThankBtn() {
    ShowOf(ThankBtn, true);
}

void ClayPop::Report(bool started) {
    // Cleared after the call, so listeners hear one answer for each showing.
    OnClose.Invoke(started);
    OnClose.Clear();
}

void ClayPop::StartClay(engine::Transform* button) {
    clay_start::MarkStart("popup");
    GameManager::clayPopShown.Invoke("play");
    showAfterTIpsPop = false;
    if (button) button->GetGameObject()->SetActive(false);
    // Answer before hiding: hiding clears the relay.
    Report(true);
    GetGameObject()->SetActive(false);
    if (GameManager* gm = GameManager::inst) gm->PlayClay();
}

void ClayPop::TryBtnClick() {
    clay_start::FreeStartOpportunity();
    StartClay(TryBtn.Get());
}

void ClayPop::RVTryBtnClick() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Clay offer: no advert door");
        return;
    }
    // The video may end after the popup is destroyed, so the callback holds a reference it can
    // check and not a bare pointer.
    engine::Ref<ClayPop> self(this);
    ads->PlayRewardedAd(
        "clayPopupRV",
        [self] {
            ClayPop* p = self.Get();
            if (!p) return;
            clay_start::PlayWheelLoop();
            p->StartClay(p->RVTryBtn.Get());
        },
        [](const std::string* reason) {
            // The popup stays open after a failed video, so the player can try again or decline.
            engine::Log::Error("Clay offer video failed: {}", reason ? *reason : "");
        });
}

void ClayPop::ThankBtnClick() {
    // Stays set until the next Init, so repeated taps start one interstitial.
    if (skipping_) return;
    skipping_ = true;
    engine::Ref<ClayPop> self(this);
    // goOn is copied into both the timer and the SDK callback; the shared flag lets whichever
    // comes first act and makes the other do nothing.
    auto done = std::make_shared<bool>(false);
    auto goOn = [self, done] {
        if (*done) return;
        *done = true;
        ClayPop* p = self.Get();
        if (!p) return;
        GameManager::clayPopShown.Invoke("skip");
        p->showAfterTIpsPop = false;
        if (UIManager::inst) UIManager::inst->FreshClayBtn();
        // Reported before hiding, since OnDisable clears OnClose.
        p->Report(false);
        p->GetGameObject()->SetActive(false);
    };
    // The SDK calls back once; should it never do, the menu is not left waiting behind this popup.
    engine::Tweens::DelayedCall(skipContinueTimeout, goOn, true);
    engine::PublisherSdk::Instance().ShowInterstitial("skipClayPopup", goOn);
}

ENGINE_TYPE(ClayPop, "Game.ClayPop", engine::Component) {
    t.Field("TryBtn", &ClayPop::TryBtn);
    t.Field("RVTryBtn", &ClayPop::RVTryBtn);
    t.Field("ThankBtn", &ClayPop::ThankBtn);
    t.Field("endOfScreen", &ClayPop::endOfScreen);
    t.Field("skipContinueTimeout", &ClayPop::skipContinueTimeout);
    t.Method("DelayShowThankBtn", &ClayPop::DelayShowThankBtn);
    t.Method("TryBtnClick", &ClayPop::TryBtnClick);
    t.Method("RVTryBtnClick", &ClayPop::RVTryBtnClick);
    t.Method("ThankBtnClick", &ClayPop::ThankBtnClick);
}
