#pragma once
// The lock state of an item widget: faded and not tappable while locked, with the caption of when it
// unlocks, its tags, and its price badge once unlocked.

#include <string>

#include "engine/core/Component.h"
#include "services/unlocks/UnlockManager.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui
class PricingWidget;

class LockWidget : public engine::Component {
public:
    engine::Ref<engine::ui::Button> actionButton;
    engine::Ref<engine::ui::CanvasGroup> toFadeIfLocked;
    float fadedAlpha = 0.75f;
    engine::Ref<engine::GameObject> lockedUntilMet;
    engine::Ref<engine::ui::Text> timedLock;
    engine::Ref<engine::GameObject> newTag;
    engine::Ref<engine::GameObject> mandatoryTag;
    engine::Ref<engine::GameObject> uniqueTag;
    engine::Ref<PricingWidget> pricing;
    std::string id;
    UnlockManager::UnlockType defaultUnlock = UnlockManager::UnlockType::LockedUntilMet;
    bool unique = false;
    bool mandatory = false;
    bool isAni = false;
    // Seconds the badge stays after a coin purchase while its coins fly.
    static constexpr float kCoinSpendSeconds = 1.f;

    void InitWith(const std::string& itemId, UnlockManager::UnlockType def);
    void RefreshUI();
    void Fade(bool fade);
    bool GetUnique() const { return unique; }
    void SetUnique(bool v) {
        unique = v;
        RefreshUI();
    }
    bool GetMandatory() const { return mandatory; }
    void SetMandatory(bool v) {
        mandatory = v;
        RefreshUI();
    }
    bool IsTimedLockShowing() const;
    bool IsPriceShowing() const;

    void OnEnable() override;
    void OnDestroy() override;
    void HideBadgeAfterSpend();

private:
    void Listen();
    engine::EventToken tokens_[4] = {0, 0, 0, 0};
};
