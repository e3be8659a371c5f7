/*
 * Declares a widget whose public fields are set from outside and whose private ones track its own
 * state between refreshes. Requests leave through one static event shared by all widgets, and
 * results come back through the callbacks passed with it.
 */
#pragma once
// The upgrade button of one studio skill: level, lock or price badge, maxed marker. A tap goes through
// the purchase intent (coins or a rewarded video) before the upgrade happens.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "services/skills/Skills.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class LockWidget;

class SkillWidget : public engine::Component {
public:
    using FailureCallback = std::function<void(const std::string*)>;

    engine::Ref<Skills> skills;
    SkillType skillType = SkillType::Shop;
    engine::Ref<engine::GameObject> upgradeNow;
    engine::Ref<engine::ui::Button> upgrade;
    engine::Ref<engine::GameObject> maxed;
    engine::Ref<engine::GameObject> freeButton;
    engine::Ref<LockWidget> lockWidget;
    engine::Ref<engine::ui::Text> level;
    std::string levelFormatting = "skillevelformatting";
    bool useModifierForLevel = false;
    // A factor on the scale found in Awake, not an absolute size.
    engine::Vec3 bounceStartScale{0.8f, 0.8f, 0.8f};
    float bounceDuration = 0.5f;
    engine::Ease bounceEase = engine::Ease::OutElastic;
    bool bounceOnUpgrade = true;
    bool bounceWhenBecomesUpgradable = true;

    // Carries the lock id of the next level, the callback that performs the upgrade, and the one
    // for a refusal, whose reason may be null. The id is empty when the skill has no saved entry.
    static inline engine::Event<std::string, std::function<void()>, FailureCallback> OnUpgradeIntent;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Upgrade();
    void DoUpgrade();
    bool canUpgrade();
    void RefreshUI();
    void Bounce();
    void Bounce(engine::Transform* target, float delay);

private:
    void RaiseDecorationEvent(int newLevel);
    bool started = false;
    engine::Vec3 defaultScale{1.f};
    // Result of the previous refresh, compared with the new one to detect the moment an upgrade
    // becomes possible.
    bool wasUpgradable = false;
    engine::EventToken modifiedToken_ = 0;
    // The object modifiedToken_ belongs to.
    engine::Ref<Skills> listened_;
};
