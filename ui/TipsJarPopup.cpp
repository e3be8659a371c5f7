/*
 * Offers a random amount of currency for a rewarded video. A caller asks CanShow, listens on
 * OnClose and calls ShowPopup, which rolls randomAmount; both the caption and the later payout
 * read that field. Claiming closes the popup and reports first, then plays the video, and
 * CollectAmount pays only from its success callback.
 */
#include "ui/TipsJarPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/math/Random.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"

using Game::GameManager;

void TipsJarPopup::Awake() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    if (engine::ui::Button* b = claim.Get()) b->onClick.Add(this, [this] { OnTapClaim(); });
    if (engine::ui::Button* b = close.Get()) b->onClick.Add(this, [this] { HidePopup(); });
}

// Drops the listeners without calling them; only HidePopup reports.
void TipsJarPopup::OnDisable() {
    OnClose.Clear();
}

void TipsJarPopup::OnDestroy() {
    OnClose.Clear();
}

bool TipsJarPopup::IsShown() const {
    const engine::GameObject* p = popup.Get();
    return p && p->IsActiveSelf();
}

bool TipsJarPopup::CanShow() const {
    if (IsShown()) return false;
    const GameManager* gm = GameManager::inst;
    if (gm && gm->GetLevelData() && gm->GetLevelData()->vip) return false;
    if (!gm || gm->GetCurrentLevel() < MinLevel) return false;
    // Rolled anew on each call, after the fixed conditions, so two calls in a row may disagree. At
    // 0.25 about one call in four passes.
    return engine::Random::Value() <= probability;
}

void TipsJarPopup::ShowPopup() {
    // The multiplier is applied once, here: a roll of 20 with a multiplier of 2 is shown as 40 and
    // paid as 40.
    randomAmount = engine::Random::Range(minJarAmount, maxJarAmount) * UnlockManager::RewardMultiplier;
    if (engine::ui::Text* t = amount.Get())
        t->SetText(
            engine::Format::CSharp(Brae::Txt::TextManager::T(amountFormatting, "global"), randomAmount));
    if (engine::GameObject* p = popup.Get()) p->SetActive(true);
}

void TipsJarPopup::HidePopup() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    // Report once, then forget the relay, so a later showing cannot answer an old chain.
    OnClose.Invoke(false);
    OnClose.Clear();
}

void TipsJarPopup::OnTapClaim() {
    // Closing first lets the listeners go on without waiting for the video, and takes the claim
    // button away before a second tap.
    HidePopup();
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Tips jar: no advert door");
        return;
    }
    // The video may outlast the jar, so the callback goes through a reference and does nothing
    // once the jar is gone.
    engine::Ref<TipsJarPopup> self(this);
    ads->PlayRewardedAd(
        "claimtips",
        [self] {
            if (TipsJarPopup* j = self.Get()) j->CollectAmount();
        },
        [](const std::string* reason) {
            engine::Log::Error("Tips jar video failed: {}", reason ? *reason : "");
        });
}

void TipsJarPopup::CollectAmount() {
    Rewarder* r = rewarder.Get();
    // The jar's own rewarder takes precedence; the game manager's is the fallback.
    if (!r && GameManager::inst) r = GameManager::inst->rewarder.Get();
    if (!r) {
        engine::Log::Error("Tips jar: no reward queue; {} coins not paid", randomAmount);
        return;
    }
    const Reward reward(jarCurrency, randomAmount);
    r->Give(&reward);
}

ENGINE_TYPE(TipsJarPopup, "Game.TipsJarPopup", engine::Component) {
    t.Field("popup", &TipsJarPopup::popup);
    t.Field("amount", &TipsJarPopup::amount);
    t.Field("amountFormatting", &TipsJarPopup::amountFormatting);
    t.Field("rewarder", &TipsJarPopup::rewarder);
    t.Field("claim", &TipsJarPopup::claim);
    t.Field("close", &TipsJarPopup::close);
    t.Field("jarCurrency", &TipsJarPopup::jarCurrency);
    t.Field("minJarAmount", &TipsJarPopup::minJarAmount);
    t.Field("maxJarAmount", &TipsJarPopup::maxJarAmount);
    t.Field("probability", &TipsJarPopup::probability);
    t.Method("HidePopup", &TipsJarPopup::HidePopup);
}
