/*
 * Turns buy intents into coin payments or rewarded videos, and step and state changes into
 * interstitial requests. Start needs an ad handler to exist already; it then sets inst, which
 * BuyIntent, StepDeactivated and StateChanged require, and subscribes to the handler's and the
 * skill widget's events. A buy intent passes the lock and ownership checks before its price picks
 * PayWithCoins or PayWithVideo, and a completed payment normally ends in Purchased. Refusals reach
 * the caller through onFailure, with a null reason where there is no text to give.
 */
#include "services/ads/AdManager.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Parse.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/hooks/GameHooks.h"
#include "services/skills/SkillWidget.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"

namespace {
bool Contains(const std::string& s, const char* p) {
    return s.find(p) != std::string::npos;
}
}  // namespace

void AdManager::Start() {
    if (!AdHandler::Instance()) {
        engine::Log::Error("No ad handler in the scene, game will NOT WORK!");
        // The component gives up before setting inst or subscribing, so started_ stays false and
        // OnDestroy has no tokens to remove.
        SetEnabled(false);
        return;
    }
    if (AdManager* old = inst.Get(); old && old != this)
        engine::Log::Error("Multiple AdManager in the scene");
    inst = this;
    // Bound to this component and removed when it goes, so a reloaded scene never charges twice.
    failedToken_ = AdHandler::OnFailedPlayRewardedAd.Add(this, &AdManager::ShowAdNotAvailable);
    unavailableToken_ = AdHandler::OnRewardedAdUnavailable.Add(this, &AdManager::ShowAdNotAvailable);
    upgradeToken_ = SkillWidget::OnUpgradeIntent.Add(this, &AdManager::OnBuyIntent);
    started_ = true;
    engine::PublisherSdk::Instance().ShowBanners();
}

void AdManager::OnDestroy() {
    if (started_) {
        AdHandler::OnFailedPlayRewardedAd.Remove(failedToken_);
        AdHandler::OnRewardedAdUnavailable.Remove(unavailableToken_);
        SkillWidget::OnUpgradeIntent.Remove(upgradeToken_);
    }
    if (inst.Get() == this) inst.Reset();
}

// A missing or disabled manager refuses at once with a null reason, so the caller still gets an
// answer.
void AdManager::BuyIntent(const std::string& id, std::function<void()> onSuccess, FailureCallback onFailure) {
    if (AdManager* m = inst.Get(); m && m->IsEnabled()) {
        m->OnBuyIntent(id, std::move(onSuccess), std::move(onFailure));
        return;
    }
    if (onFailure) onFailure(nullptr);
}

void AdManager::StepDeactivated(const std::string& location) {
    AdHandler* h = AdHandler::Instance();
    if (!inst.Get() || !h || location == "NoPlayAd") return;
    h->InterstitialOpportunity(location);
}

// Requests an interstitial for a non-playing state under a lower-case name: "StartLevel" becomes
// "state_startlevel", which VantorAdHandler treats as a clay start on clay levels. SkipRV
// suppresses one such request; a change to a playing state returns earlier and leaves it set.
void AdManager::StateChanged(const std::string& newStateName, bool playing) {
    AdHandler* h = AdHandler::Instance();
    if (!inst.Get() || !h || playing) return;
    if (StoreButtonDataManager::SkipRV) {
        StoreButtonDataManager::SkipRV = false;
        return;
    }
    h->InterstitialOpportunity("state_" + engine::ToLowerAscii(newStateName));
}

void AdManager::OnBuyIntent(const std::string& id, std::function<void()> onSuccess,
                            FailureCallback onFailure) {
    UnlockManager* unlocks = UnlockManager::Instance();
    if (id.empty() || !unlocks ||
        unlocks->GetUnlockType(id, UnlockManager::UnlockType::LockedUntilMet) !=
            UnlockManager::UnlockType::Unlocked) {
        if (onFailure) onFailure(nullptr);
        return;
    }
    // An item already owned succeeds without a second payment and without Purchased, so
    // OnPurchased stays silent.
    if (unlocks->isPurchased(id)) {
        if (onSuccess) onSuccess();
        return;
    }
    const UnlockManager::Pricing pricing = unlocks->GetPricing(id);
    switch (pricing.currency) {
        case Currency::Coin:
            PayWithCoins(id, UnlockManager::CoinCost(pricing.amount), onSuccess, onFailure);
            return;
        case Currency::RewardedVideo:
            PayWithVideo(id, std::move(onSuccess), std::move(onFailure));
            return;
        default:
            break;
    }
    if (onFailure) {
        const std::string reason = "Unknown currency: " + CurrencyName(pricing.currency);
        onFailure(&reason);
    }
}

// The balance may drop to zero: with a cost of 100, a balance of 100 buys and 99 is refused.
// Relies on OnBuyIntent, its caller, having already found an UnlockManager.
void AdManager::PayWithCoins(const std::string& id, int cost, const std::function<void()>& onSuccess,
                             const FailureCallback& onFailure) {
    if (CurrencyCounter::GetCurrency(Currency::Coin) < cost) {
        ShowNotEnoughCoins(Currency::Coin);
        if (CurrencyCounter* c = CurrencyCounter::FindCounter(Currency::Coin)) c->BounceUI();
        if (onFailure) {
            const std::string reason = "Not enough: " + CurrencyName(Currency::Coin);
            onFailure(&reason);
        }
        return;
    }
    // Coins and item go to disk in one save: a kill in between never takes coins for nothing.
    CurrencyCounter::AddCurrency(Currency::Coin, -cost, true, false, true);
    UnlockManager::Instance()->PurchaseNow(id, true, true);
    Purchased(id, "coins", onSuccess);
}

void AdManager::PayWithVideo(const std::string& id, std::function<void()> onSuccess,
                             FailureCallback onFailure) {
    // Where videos are excluded on a clay level, the success callback runs for free, with no
    // PurchaseNow and no OnPurchased.
    if (GameHooks::Ask(GameHooks::Get().isClayLevel, false) &&
        GameHooks::Ask(GameHooks::Get().rewardedVideosExcluded, false)) {
        if (onSuccess) onSuccess();
        return;
    }
    AdHandler* h = AdHandler::Instance();
    if (!h) {
        if (onFailure) onFailure(nullptr);
        return;
    }
    engine::Ref<AdManager> self(this);
    // The video may outlast this component, so the callback holds a Ref to it. The purchase is
    // recorded through UnlockManager even when this manager has gone; only the glow hook and
    // OnPurchased are then left out.
    h->PlayRewardedAd(
        RewardedPlacement(id),
        [self, id, onSuccess] {
            if (UnlockManager* u = UnlockManager::Instance()) u->PurchaseNow(id, true, true);
            if (AdManager* m = self.Get())
                m->Purchased(id, "RV", onSuccess);
            else if (onSuccess)
                onSuccess();
        },
        std::move(onFailure));
}

void AdManager::Purchased(const std::string& id, const char* payment,
                          const std::function<void()>& onSuccess) {
    // An id with "clayglow" also contains "glow", so the outer test covers both kinds. The
    // caller's callback runs before OnPurchased subscribers hear of the id.
    if (Contains(id, "glow") && GameHooks::Get().glowSelected)
        GameHooks::Get().glowSelected(Contains(id, "clayglow") ? "clay" : "item", payment);
    if (onSuccess) onSuccess();
    if (OnPurchased.HasSubscribers()) OnPurchased.Invoke(id);
}

// The first match wins, so "clayglow" has to be tested before "glow", and a clay level overrides
// "new3d". Other ids lose their number: "hat_12" gives "buy_hat".
std::string AdManager::RewardedPlacement(const std::string& id) {
    if (Contains(id, "clayglow")) return "glowingClay";
    if (Contains(id, "glow")) return "glowingItem";
    if (GameHooks::Ask(GameHooks::Get().isClayLevel, false)) return "clayTurningItem";
    if (Contains(id, "new3d")) return "exaggeratedDecorationRV";
    return "buy_" + PostProcessId(id);
}

// Cuts a numeric suffix only when the id has exactly one underscore with just digits after it:
// "hat_12" becomes "hat", while "red_hat_12", "hat_" and "hat_a1" stay whole.
std::string AdManager::PostProcessId(const std::string& id) {
    const size_t cut = id.find('_');
    if (cut == std::string::npos || id.find('_', cut + 1) != std::string::npos) return id;
    const std::string second = id.substr(cut + 1);
    if (second.empty() || second.find_first_not_of("0123456789") != std::string::npos) return id;
    return id.substr(0, cut);
}

void AdManager::ShowText(int style, const std::string& key) {
    // A negative style switches the text off; the callers still raise their events.
    if (style < 0) return;
    if (FloatingText* ft = FloatingText::instance.Get())
        ft->InitializeScriptableText(style, GetTransform()->GetPosition(),
                                     Brae::Txt::TextManager::T(key, "global"));
}

void AdManager::ShowNotEnoughCoins(Currency currency) {
    ShowText(notEnoughCurrencyFloatingText,
             notEnoughCurrencyPrefix + engine::ToLowerAscii(CurrencyName(currency)));
    if (OnNotEnoughCurrency.HasSubscribers()) OnNotEnoughCurrency.Invoke(currency);
}

void AdManager::ShowAdNotAvailable() {
    ShowText(adNotAvailableFloatingText, adNotAvailable);
    if (OnAdNotAvailable.HasSubscribers()) OnAdNotAvailable.Invoke();
}

ENGINE_TYPE(AdManager, "AdManager", engine::Component) {
    t.Field("adNotAvailable", &AdManager::adNotAvailable);
    t.Field("notEnoughCurrencyPrefix", &AdManager::notEnoughCurrencyPrefix);
    t.Field("adNotAvailableFloatingText", &AdManager::adNotAvailableFloatingText);
    t.Field("notEnoughCurrencyFloatingText", &AdManager::notEnoughCurrencyFloatingText);
}
