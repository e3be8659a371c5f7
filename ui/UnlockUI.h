#pragma once
// The unlock progress of the end-of-level screen: a bar that counts the levels towards the next unlock
// item and punches its gift icon when full.

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Game {
class Unlocks;
}
class ScriptableItem;

class UnlockUI : public engine::Component {
public:
    static inline engine::Event<bool> OnProgressing;
    static inline engine::Event<> OnBounceGift;

    engine::Ref<Game::Unlocks> unlocks;
    engine::Ref<engine::GameObject> group;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Text> percent;
    engine::Ref<engine::GameObject> gift;
    engine::Vec3 giftScalePunch{1.f, 1.f, 1.f};
    float giftPunchDuration = 0.5f;
    float giftPunchDelay = 0.f;
    int giftPunchVibrato = 10;
    float giftPunchElasticity = 0.5f;
    float progressionAnimDuration = 0.75f;
    float progressionAnimDelay = 0.5f;
    engine::Ease progressionAnimEase = engine::Ease::OutQuad;

    void OnEnable() override { Hide(); }

    bool HasUnlockLeft(int level) const;
    void Show(int currentLevel);
    // The advance for a completed level; the item the full bar hands over, or null.
    ScriptableItem* Animate(int level, float& duration);
    void Hide();
    void SetCurrentUnlockIndex();
    void SyncPercent();
    // (previous, current) fill of the segment ending at unlock i, before and after the level.
    std::pair<float, float> ComputeProgression(int i, int level) const;

private:
    // The first unlock whose level is at least the given one, or -1.
    int FirstUnlockAtOrAbove(int level) const;
    void SetFill(float f);
};
