/*
 * Keeps one skill's button in step with its saved level and carries a tap through to the upgrade.
 * Start subscribes to the Skills component, whose OnModified leads back to RefreshUI, the one
 * place that sets the badges and the level text. A tap calls Upgrade, which hands the lock id and
 * two callbacks to OnUpgradeIntent; the success callback runs DoUpgrade, which raises the level
 * and so triggers the redraw. Without a subscriber to the intent, the tap upgrades directly.
 */
#include "services/skills/SkillWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "services/hooks/GameHooks.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/unlocks/LockWidget.h"
#include "services/unlocks/UnlockManager.h"

void SkillWidget::Awake() {
    // Taken before any bounce runs, so each bounce ends at the original size even if an earlier
    // one was cut short.
    defaultScale = GetTransform()->GetLocalScale();
    if (engine::ui::Button* b = upgrade.Get()) b->onClick.Add(this, &SkillWidget::Upgrade);
}

void SkillWidget::Start() {
    if (!skills) skills = engine::FindObjectOfType<Skills>(true);
    if (Skills* s = skills.Get()) {
        // Remembers which Skills was subscribed to. The public skills field can be reassigned
        // later, and OnDestroy has to remove the token from the same object it came from.
        listened_ = s;
        modifiedToken_ = s->OnModified.Add(this, [this](Skills::SavedSkill* saved) {
            // The event fires for every skill of the component; a widget redraws just for its own
            // type.
            if (saved && saved->skill && saved->skill->skillType == skillType) RefreshUI();
        });
    }
    started = true;
    RefreshUI();
}

void SkillWidget::OnEnable() {
    // The first enable comes before Start, when skills may not be found yet; Start does that first
    // refresh itself.
    if (started) RefreshUI();
}

void SkillWidget::OnDestroy() {
    if (Skills* s = listened_.Get()) s->OnModified.Remove(modifiedToken_);
}

bool SkillWidget::canUpgrade() {
    Skills* s = skills.Get();
    Skills::SavedSkill* saved = s ? s->GetSavedSkill(skillType) : nullptr;
    // GetSkillLevel clamps the saved level into the list, so this check can correct an
    // out-of-range level. That is why the method is not const.
    return saved && saved->isUpgradable() && saved->GetSkillLevel() != nullptr;
}

// Redraws everything from the saved skill and may start a bounce. Without a saved skill it returns
// early and leaves the display as it was.
void SkillWidget::RefreshUI() {
    Skills* s = skills.Get();
    Skills::SavedSkill* saved = s ? s->GetSavedSkill(skillType) : nullptr;
    if (!saved) return;
    const bool upgradable = saved->isUpgradable();
    const bool can = canUpgrade();
    // Stays tappable while a level is left, even if that level is locked, because the tap is what
    // opens the purchase.
    if (engine::ui::Button* b = upgrade.Get()) b->SetInteractable(upgradable);
    LockWidget* lock = lockWidget.Get();
    if (lock) {
        if (engine::GameObject* f = freeButton.Get()) f->SetActive(false);
        lock->GetGameObject()->SetActive(upgradable);
        if (upgradable) {
            lock->InitWith(saved->GetLockId(), UnlockManager::UnlockType::Unlocked);
            // Needs the InitWith above, which comes before the lock is asked what it shows. With
            // neither a price nor a timed lock, the tutorial test puts something else there: with
            // Tutorial_day3 on, day 0 or 1 shows the day-three unlock text, and day 2 shows the
            // free button.
            if (ABTest3_0_0::Idle_mechanic_tutorial() && !lock->IsPriceShowing() &&
                !lock->IsTimedLockShowing()) {
                const int day = GameHooks::Ask(GameHooks::Get().gameDay, 0);
                UnlockManager* m = UnlockManager::Instance();
                if (ABTest3_0_0::Tutorial_day3() && day <= 1 && m && lock->timedLock) {
                    lock->timedLock->SetText(
                        m->GetUnlockTranslatedString(UnlockManager::UnlockType::UnlockOn3, true));
                    lock->timedLock->GetGameObject()->SetActive(true);
                } else if (engine::GameObject* f = freeButton.Get()) {
                    f->SetActive(true);
                }
            }
        }
    }
    // Shown when the next level can be taken without paying. A widget with no lock badge skips the
    // unlock check.
    if (engine::GameObject* u = upgradeNow.Get()) u->SetActive(can && (!lock || saved->isUnlocked()));
    if (engine::GameObject* m = maxed.Get()) m->SetActive(!upgradable);
    if (engine::ui::Text* t = level.Get()) {
        const std::string format = Brae::Txt::TextManager::T(levelFormatting, "global");
        const Skills::SkillLevel* def = saved->GetSkillLevel();
        // Shows the first modifier's value if asked to and there is one. Otherwise it shows the
        // zero-based level plus one, so saved level 0 reads as 1.
        if (useModifierForLevel && def && !def->modifiers.empty())
            t->SetText(engine::Format::CSharp(format, def->modifiers.front().value));
        else
            t->SetText(engine::Format::CSharp(format, saved->level + 1));
    }
    // Bounces on the change from not upgradable to upgradable. wasUpgradable starts false, so the
    // first refresh of an upgradable skill bounces too.
    if (can && bounceWhenBecomesUpgradable && !wasUpgradable) Bounce();
    wasUpgradable = can;
}

void SkillWidget::Upgrade() {
    if (!OnUpgradeIntent.HasSubscribers()) {
        DoUpgrade();
        return;
    }
    Skills* s = skills.Get();
    Skills::SavedSkill* saved = s ? s->GetSavedSkill(skillType) : nullptr;
    const std::string id = saved ? saved->GetLockId() : std::string();
    // The subscriber may answer after this widget is destroyed, for instance when a video ends;
    // the Ref then comes back null and nothing happens.
    engine::Ref<SkillWidget> self(this);
    OnUpgradeIntent.Invoke(
        id,
        [self] {
            if (SkillWidget* w = self.Get()) w->DoUpgrade();
        },
        [](const std::string* reason) {
            // A refusal with a null or empty reason passes without a log line.
            if (reason && !reason->empty()) engine::Log::Warning("Skill upgrade refused: {}", *reason);
        });
}

void SkillWidget::DoUpgrade() {
    // Checked again because the state may have changed between the tap and the callback. Passing
    // it also proves that skills is set, which the lines below rely on.
    if (!canUpgrade()) return;
    Skills* s = skills.Get();
    if (!s->UpgradeSkill(s->GetSkill(skillType))) return;
    // UpgradeSkill has already raised the level, so this reads the new one.
    if (skillType == SkillType::Shop) RaiseDecorationEvent(s->GetSavedSkill(skillType)->level);
    if (bounceOnUpgrade) Bounce();
}

// Looks up the unlock entry just bought and reports it through the storeDecoration hook. Going
// from level 0 to 1 gives n = 2 and the id "shop_2", the same id GetLockId built for level 0
// before the upgrade. Without an entry no event is sent.
void SkillWidget::RaiseDecorationEvent(int newLevel) {
    const int n = newLevel + 1;
    const std::string kind = GameHooks::Ask(GameHooks::Get().shopItemTypeName, std::string(), n);
    UnlockManager* m = UnlockManager::Instance();
    const UnlockManager::Unlock* entry = nullptr;
    if (m)
        for (const UnlockManager::Unlock& u : m->GetUnlocks())
            if (u.id == "shop_" + std::to_string(n)) entry = &u;  // the last match wins
    if (!entry) {
        engine::Log::Error("没有找到对应的item");
        return;
    }
    engine::Log::Error("level{}", n);
    engine::Log::Error("{}", kind);
    engine::Log::Error("{}", CurrencyName(entry->pricing.currency));
    engine::Log::Error("{}", entry->pricing.amount);
    const bool coins = entry->pricing.currency == Currency::Coin;
    const std::string payment =
        coins ? "coins" : (entry->pricing.currency == Currency::RewardedVideo ? "RV" : "free");
    // The hook is optional. An amount is passed for coin prices; a video or free unlock reports 0.
    if (GameHooks::Get().storeDecoration)
        GameHooks::Get().storeDecoration(kind, payment, n, coins ? entry->pricing.amount : 0);
}

void SkillWidget::Bounce() {
    Bounce(GetTransform(), 0.f);
}

void SkillWidget::Bounce(engine::Transform* target, float delay) {
    if (!target) return;
    // Finishes a bounce still running on this target, so that two do not fight over the scale.
    engine::Tweens::Complete(target);
    engine::Transform* self = GetTransform();
    const engine::Vec3 start = defaultScale * bounceStartScale;
    engine::Sequence seq = engine::Sequence::Create();
    if (delay > 0.f) seq.AppendInterval(delay);
    // Set when the delay is over, not at once, so the widget keeps its normal size while waiting.
    // With a default scale of 1 it drops to 0.8 and eases back to 1 in half a second.
    seq.AppendCallback([self, start] { self->SetLocalScale(start); });
    seq.Append(engine::DOScale(self, defaultScale, bounceDuration).SetEase(bounceEase));
    seq.SetTarget(target);
}

ENGINE_TYPE(SkillWidget, "SkillWidget", engine::Component) {
    using W = SkillWidget;
    t.Field("skills", &W::skills);
    t.Field("skillType", &W::skillType);
    t.Field("upgradeNow", &W::upgradeNow);
    t.Field("upgrade", &W::upgrade);
    t.Field("maxed", &W::maxed);
    t.Field("freeButton", &W::freeButton);
    t.Field("lockWidget", &W::lockWidget);
    t.Field("level", &W::level);
    t.Field("levelFormatting", &W::levelFormatting);
    t.Field("useModifierForLevel", &W::useModifierForLevel);
    t.Field("bounceStartScale", &W::bounceStartScale);
    t.Field("bounceDuration", &W::bounceDuration);
    t.Field("bounceEase", &W::bounceEase);
    t.Field("bounceOnUpgrade", &W::bounceOnUpgrade);
    t.Field("bounceWhenBecomesUpgradable", &W::bounceWhenBecomesUpgradable);
    t.Method("Upgrade", &W::Upgrade);
}
