#pragma once
// Fades a canvas group in (or out) when enabled; disabling ends at the final alpha.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}

class FadeCanvasGroup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float delay = 0.f;
    float duration = 0.5f;
    float startAlpha = 0.f;
    float endAlpha = 1.f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine Fade();
};
