/*
 * Decides after which levels the rating prompt comes, waits rateDelay once the show step reports
 * its show, then opens the gift or the store dialog. The static ShowingRateUs is set in OnShow and
 * cleared when the prompt is over; the show step reads it through the RateUsShowing hook.
 */
#include "ui/RatingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/UIManager.h"

namespace Game {

bool RatingPopup::IsDue(int loadedLevel) {
    // With a retry of 5, levels 6, 11 and 16 are due, as (11 - 1) % 5 is 0. A retry of 0 or less
    // turns the prompt off before the remainder could divide by zero.
    return loadedLevel >= kFirstLevel && RatingRetry > 0 && (loadedLevel - 1) % RatingRetry == 0;
}

void RatingPopup::Start() {
    ShowStep::RateUsShowing = [] { return ShowingRateUs; };
    showToken_ = ShowStep::OnShow.Add([self = engine::Ref<RatingPopup>(this)] {
        if (RatingPopup* p = self.Get()) p->OnShow();
    });
    subscribed_ = true;
}

void RatingPopup::OnDisable() {
    CancelInvoke();
    // A prompt that will never come must not hold the show step.
    if (ShowingRateUs && !(rateUsRewardUI.Get() && rateUsRewardUI->GetGameObject()->IsActiveSelf()))
        ShowingRateUs = false;
}

void RatingPopup::OnDestroy() {
    if (subscribed_) ShowStep::OnShow.Remove(showToken_);
    subscribed_ = false;
}

void RatingPopup::OnShow() {
    const GameManager* gm = GameManager::inst;
    if (!gm || gm->isDryRun() || !IsDue(gm->GetLoadedLevel())) return;
    ShowingRateUs = true;
    CancelInvoke();
    Invoke("RateInvoke", rateDelay);
}

void RatingPopup::RateInvoke() {
    GameRateUsRewardUI* gift = rateUsRewardUI.Get();
    if (!gift && UIManager::inst) gift = UIManager::inst->m_rateUsRewardUI.Get();
    if (gift && GameRateUsRewardUI::ShouldOffer()) {
        gift->GetGameObject()->SetActive(true);
        gift->Show([] { ShowingRateUs = false; });
        return;
    }
    engine::PublisherSdk::Instance().ShowRateUs();
    // Cleared as soon as the call returns; unlike the gift, this path waits for no callback.
    ShowingRateUs = false;
}

}  // namespace Game

ENGINE_TYPE(Game::RatingPopup, "Game.RatingPopup", engine::Component) {
    t.Field("rateDelay", &Game::RatingPopup::rateDelay);
    t.Field("rateUsRewardUI", &Game::RatingPopup::rateUsRewardUI);
    // OnShow starts this method by its name, so the two strings must match.
    t.Method("RateInvoke", &Game::RatingPopup::RateInvoke);
}
