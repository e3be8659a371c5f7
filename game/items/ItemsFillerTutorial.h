#pragma once
// The strip's hint: fades in after the first release and goes once anything is picked.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}
class ItemsFiller;

class ItemsFillerTutorial : public engine::Component {
public:
    engine::Ref<ItemsFiller> filler;
    // Kept for the templates; the hint does not read it.
    engine::Ref<ItemsFiller> selector_Glitter;
    engine::Ref<engine::GameObject> toEnableAfterTutorial;
    float delay = 1.f;
    float fadeDuration = 0.5f;
    engine::Ref<engine::ui::CanvasGroup> group;

    void OnEnable() override;
    void OnDisable() override { StopAllCoroutines(); }

private:
    engine::Coroutine Hint();
    void ShowGroup(bool on, float alpha);
};
