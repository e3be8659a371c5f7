/*
 * Draws an item's lock state and price badge from what UnlockManager reports. LockWidget listens
 * for lock and purchase events, redraws when its own item changes, and fills in the PricingWidget
 * when the item is unlocked but not bought. With the coin redesign on, a purchase made while the
 * coin price is showing first plays a particle burst, and isAni holds the badge until the delayed
 * HideBadgeAfterSpend. PricingWidget settles its video artwork before it shows the video, coin or
 * free group.
 */
#include "services/unlocks/LockWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "services/hooks/GameHooks.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "services/unlocks/PricingWidget.h"

namespace {
// A part left unset is skipped, so tags and groups are optional.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
bool Shown(const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* o = g.Get();
    return o && o->IsActiveSelf();
}
}  // namespace

// ---- lock

void LockWidget::InitWith(const std::string& itemId, UnlockManager::UnlockType def) {
    id = itemId;
    defaultUnlock = def;
    RefreshUI();
}

void LockWidget::OnEnable() {
    Listen();
    RefreshUI();
}

void LockWidget::Listen() {
    // OnEnable can run many times; a non-zero first token means the handlers are in place, and
    // without this test each enabling would add four more.
    if (tokens_[0] != 0) return;
    // Compares with id at the time of the event, so the same handlers follow a new item after
    // InitWith.
    auto refresh = [this](const std::string& changed) {
        if (changed == id) RefreshUI();
    };
    tokens_[0] = UnlockManager::OnUnlocked.Add(this, [refresh](std::string i, bool) { refresh(i); });
    tokens_[1] = UnlockManager::OnLocked.Add(this, refresh);
    tokens_[2] = UnlockManager::OnPurchased.Add(this, refresh);
    tokens_[3] = UnlockManager::OnUnPurchased.Add(this, refresh);
}

// The handlers hold a pointer to this widget, so they must be removed before it is gone.
void LockWidget::OnDestroy() {
    UnlockManager::OnUnlocked.Remove(tokens_[0]);
    UnlockManager::OnLocked.Remove(tokens_[1]);
    UnlockManager::OnPurchased.Remove(tokens_[2]);
    UnlockManager::OnUnPurchased.Remove(tokens_[3]);
}

void LockWidget::Fade(bool fade) {
    if (engine::ui::CanvasGroup* g = toFadeIfLocked.Get()) g->SetAlpha(fade ? fadedAlpha : 1.f);
}

bool LockWidget::IsTimedLockShowing() const {
    const engine::ui::Text* t = timedLock.Get();
    return t && t->GetGameObject()->IsActiveSelf();
}

bool LockWidget::IsPriceShowing() const {
    const PricingWidget* p = pricing.Get();
    return p && p->GetGameObject()->IsActiveSelf();
}

void LockWidget::RefreshUI() {
    UnlockManager* m = UnlockManager::Instance();
    if (!m) return;
    bool day = false;
    const UnlockManager::UnlockType type = m->GetUnlockType(id, defaultUnlock, day);
    const bool unlocked = type == UnlockManager::UnlockType::Unlocked;
    Fade(!unlocked);
    if (engine::ui::Button* b = actionButton.Get()) b->SetInteractable(unlocked);
    engine::GameObject* timed = timedLock ? timedLock->GetGameObject() : nullptr;
    Show(lockedUntilMet, type == UnlockManager::UnlockType::LockedUntilMet);
    // Covers the locked types other than LockedUntilMet, which has an object of its own.
    if (timed) timed->SetActive(!unlocked && type != UnlockManager::UnlockType::LockedUntilMet);
    if (timed && timed->IsActiveSelf()) timedLock->SetText(m->GetUnlockTranslatedString(type, day));
    Show(newTag, unlocked && m->isNewUnlock(id));
    Show(mandatoryTag, mandatory);
    Show(uniqueTag, unique);

    PricingWidget* p = pricing.Get();
    if (!p) return;
    const bool redesign = RedesignUIDataManager::IsCoinsUseChanges();
    // The burst is still running; going on would find the item bought and switch the badge off too
    // early.
    if (isAni && redesign) return;
    const bool purchased = m->isPurchased(id);
    // A coin group still showing tells a purchase made just now from an earlier one, whose badge
    // is simply hidden below.
    if (unlocked && purchased && redesign && Shown(p->coinsGroup)) {
        isAni = true;
        p->playCoinParticle();
        // Found by name, so the string must match the method registered with the type below.
        Invoke("HideBadgeAfterSpend", kCoinSpendSeconds);
        return;
    }
    p->GetGameObject()->SetActive(unlocked && !purchased);
    if (p->GetGameObject()->IsActiveSelf()) p->InitWith(id);
}

void LockWidget::HideBadgeAfterSpend() {
    isAni = false;
    UnlockManager* m = UnlockManager::Instance();
    PricingWidget* p = pricing.Get();
    if (!m || !p) return;
    // Read afresh, since the item may have been locked or its purchase undone during the wait.
    const bool show =
        m->GetUnlockType(id, defaultUnlock) == UnlockManager::UnlockType::Unlocked && !m->isPurchased(id);
    p->GetGameObject()->SetActive(show);
    if (show) p->InitWith(id);
}

// ---- price

void PricingWidget::InitWith(const std::string& itemId) {
    id = itemId;
    // The variant may replace rewardedVideoGroup, so it must be settled before RefreshUI shows or
    // hides that group.
    UIABTestInit();
    RefreshUI();
}

void PricingWidget::RefreshUI() {
    UnlockManager* m = UnlockManager::Instance();
    if (!m) return;
    if (m->isPurchased(id)) {
        Show(rewardedVideoGroup, false);
        Show(coinsGroup, false);
        Show(free, false);
        return;
    }
    const UnlockManager::Pricing price = m->GetPricing(id);
    // Both hooks must say yes to hide the video group; a video price other than 0 then leaves all
    // three groups hidden.
    const bool noVideos = GameHooks::Ask(GameHooks::Get().isClayLevel, false) &&
                          GameHooks::Ask(GameHooks::Get().rewardedVideosExcluded, false);
    Show(rewardedVideoGroup, price.currency == Currency::RewardedVideo && price.amount != 0 && !noVideos);
    // An amount of 0 means free in either currency: a coin price of 0 shows only the free group.
    const bool coins = price.currency == Currency::Coin && price.amount != 0;
    Show(coinsGroup, coins);
    if (coins)
        if (engine::ui::Text* q = quantity.Get())
            q->SetText(engine::Format::CSharp(Brae::Txt::TextManager::T(quantityFormatting, "global"),
                                              UnlockManager::CoinCost(price.amount)));
    Show(free, price.amount == 0);
}

void PricingWidget::UIABTestInit() {
    engine::GameObject* group = rewardedVideoGroup.Get();
    engine::ui::Image* image = group ? group->GetComponent<engine::ui::Image>() : nullptr;
    // Tie-dye wins when several bars are on. It swaps only the picture, whereas the other two swap
    // the whole group.
    if (RedesignUIDataManager::IsTieDyeUI()) {
        if (image && AbTest1RV) image->SetSprite(AbTest1RV.Get());
    } else if (RedesignUIDataManager::IsDIYJoystickUI() || RedesignUIDataManager::IsAcrylicUI()) {
        if (AB2RV) rewardedVideoGroup = AB2RV;
    } else {
        if (image && NormalRV) image->SetSprite(NormalRV.Get());
        Show(AB2RV, false);
    }
}

void PricingWidget::playCoinParticle() {
    // For an item already bought this hides the price groups, while the badge object itself stays
    // active.
    RefreshUI();
    engine::ParticleSystem* ps = coinParticle.Get();
    UnlockManager* m = UnlockManager::Instance();
    if (!ps || !m) return;
    engine::ParticleBurst b;
    b.time = 0.f;
    // One particle per coin: a CoinCost of 50 gives 50, as minimum and maximum are equal.
    b.minCount = b.maxCount = UnlockManager::CoinCost(m->GetPricing(id).amount);
    b.cycleCount = 1;
    b.repeatInterval = 0.01f;
    b.probability = 1.f;
    // Overwrites the first burst instead of adding one, so a later purchase does not fire the
    // earlier count as well.
    if (ps->emission.bursts.empty())
        ps->emission.bursts.push_back(b);
    else
        ps->emission.bursts[0] = b;
    ps->Play(true);
}

ENGINE_TYPE(LockWidget, "LockWidget", engine::Component) {
    using L = LockWidget;
    t.Field("actionButton", &L::actionButton);
    t.Field("toFadeIfLocked", &L::toFadeIfLocked);
    t.Field("fadedAlpha", &L::fadedAlpha);
    t.Field("lockedUntilMet", &L::lockedUntilMet);
    t.Field("timedLock", &L::timedLock);
    t.Field("newTag", &L::newTag);
    t.Field("mandatoryTag", &L::mandatoryTag);
    t.Field("uniqueTag", &L::uniqueTag);
    t.Field("pricing", &L::pricing);
    t.Field("id", &L::id);
    t.Field("defaultUnlock", &L::defaultUnlock);
    t.Field("unique", &L::unique);
    t.Field("mandatory", &L::mandatory);
    t.Method("HideBadgeAfterSpend", &L::HideBadgeAfterSpend);
}
// The object references may stay unset, since the code above tests them before use.
ENGINE_TYPE(PricingWidget, "PricingWidget", engine::Component) {
    using P = PricingWidget;
    t.Field("rewardedVideoGroup", &P::rewardedVideoGroup);
    t.Field("NormalRV", &P::NormalRV);
    t.Field("AbTest1RV", &P::AbTest1RV);
    t.Field("AB2RV", &P::AB2RV);
    t.Field("coinsGroup", &P::coinsGroup);
    t.Field("free", &P::free);
    t.Field("coinParticle", &P::coinParticle);
    t.Field("quantity", &P::quantity);
    t.Field("quantityFormatting", &P::quantityFormatting);
    t.Field("id", &P::id);
}
