/*
 * Opens a popup when a placing step with the configured tag becomes active, and lets the player
 * try that step for an advert or skip it. OnStepActivated records the step and shows the popup.
 * Trying ends in HidePopup, which leaves the step current, while skipping or a failed video goes
 * through MoveToNextStepAndHidePopup. The asking_ flag covers the wait between the tap and the
 * advert's answer.
 */
#include "ui/TryPlaceStepPopup.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/CanvasMainCamera.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "steps/decorating/PlacingStep.h"

using Game::GameManager;

void TryPlaceStepPopup::Awake() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    // The event is static and the handler captures this, so the handle is kept for OnDestroy to
    // remove it; otherwise a later activation would call into a destroyed popup.
    activated_ = Game::Steps::OnStepActivated.Add([this](Game::Steps* s, int i) { OnStepActivated(s, i); });
    for (const auto* b : {&tryStep, &tryStep1})
        if (engine::ui::Button* x = b->Get()) x->onClick.Add(this, [this] { OnTapTry(); });
    if (engine::ui::Button* x = skip.Get()) x->onClick.Add(this, [this] { MoveToNextStepAndHidePopup(); });
}

void TryPlaceStepPopup::OnDestroy() {
    Game::Steps::OnStepActivated.Remove(activated_);
}

bool TryPlaceStepPopup::IsShown() const {
    const engine::GameObject* p = popup.Get();
    return p && p->IsActiveSelf();
}

void TryPlaceStepPopup::OnStepActivated(Game::Steps* steps, int) {
    // Null for a step of another kind, which then never opens the popup.
    placingStep = steps ? dynamic_cast<PlacingStep*>(steps->GetCurrentStep()) : nullptr;
    PlacingStep* p = placingStep.Get();
    // An empty tag turns the popup off rather than matching every step.
    if (!IsShown() && p && !placingStepTag.empty() && p->hasTag(placingStepTag)) ShowPopup();
}

void TryPlaceStepPopup::ShowPopup() {
    if (moveCanvasToOverlay)
        if (CanvasMainCamera* c = canvasMainCamera.Get()) {
            c->SetEnabled(false);
            if (auto* canvas = c->GetComponent<engine::ui::Canvas>())
                canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
        }
    asking_ = false;
    if (engine::GameObject* p = popup.Get()) p->SetActive(true);
}

void TryPlaceStepPopup::HidePopup() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    placingStep = nullptr;
    asking_ = false;
    // Only the component is enabled again; the overlay render mode is not set back here.
    if (moveCanvasToOverlay)
        if (CanvasMainCamera* c = canvasMainCamera.Get()) c->SetEnabled(true);
}

void TryPlaceStepPopup::MoveToNextStepAndHidePopup() {
    if (!IsShown()) return;
    // A skipped step earns no cheer.
    if (PlacingStep* p = placingStep.Get()) p->isShowEmoji = false;
    // Must follow the flag above, because hiding clears placingStep. It must also precede
    // GoToNextStep: a step activated while the popup still shows would not open it, and hiding
    // afterwards would forget that new step.
    HidePopup();
    if (GameManager* gm = GameManager::inst)
        if (Game::Steps* s = gm->GetSteps()) s->GoToNextStep();
}

void TryPlaceStepPopup::OnTapTry() {
    // One request at a time: further taps are ignored until the popup is hidden or shown again.
    if (!IsShown() || asking_) return;
    asking_ = true;
    engine::Ref<TryPlaceStepPopup> self(this);
    if (GameManager::isAuctionLevel && ABTest2_6_0DataManager::IsAuctionBodyFree()) {
        // Shared by the timer and the SDK callback, which run the same closure. The first one acts
        // and the second returns, so a late timer cannot close a popup opened since for another
        // step.
        auto done = std::make_shared<bool>(false);
        auto goOn = [self, done] {
            if (*done) return;
            *done = true;
            if (TryPlaceStepPopup* p = self.Get(); p && p->IsShown()) p->HidePopup();
        };
        // The SDK answers once; should it never, the step is not left behind the popup.
        engine::Tweens::DelayedCall(kContinueTimeout, goOn, true);
        engine::PublisherSdk::Instance().ShowInterstitial("auctionBodyInter", goOn);
        return;
    }
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Try-a-step: no advert door");
        // With no way to play a video the step cannot be earned, so it is treated as skipped.
        MoveToNextStepAndHidePopup();
        return;
    }
    // Success only hides the popup, so the player goes on with the current step; failure moves
    // past it. The skip button still works during the wait, and both callbacks then find the popup
    // hidden, so no second step is skipped.
    ads->PlayRewardedAd(
        GameManager::isAuctionLevel ? "auctionBodyRV" : rewardedVideoName,
        [self] {
            if (TryPlaceStepPopup* p = self.Get(); p && p->IsShown()) p->HidePopup();
        },
        [self](const std::string* reason) {
            engine::Log::Error("Try-a-step video failed: {}", reason ? *reason : "");
            if (TryPlaceStepPopup* p = self.Get()) p->MoveToNextStepAndHidePopup();
        });
}

ENGINE_TYPE(TryPlaceStepPopup, "Game.TryPlaceStepPopup", engine::Component) {
    using P = TryPlaceStepPopup;
    t.Field("canvasMainCamera", &P::canvasMainCamera);
    t.Field("moveCanvasToOverlay", &P::moveCanvasToOverlay);
    t.Field("rewardedVideoName", &P::rewardedVideoName);
    t.Field("popup", &P::popup);
    t.Field("tryStep", &P::tryStep);
    t.Field("tryStep1", &P::tryStep1);
    t.Field("skip", &P::skip);
    t.Field("placingStepTag", &P::placingStepTag);
    t.Method("HidePopup", &P::HidePopup);
    t.Method("MoveToNextStepAndHidePopup", &P::MoveToNextStepAndHidePopup);
    t.Method("OnTapTry", &P::OnTapTry);
}
