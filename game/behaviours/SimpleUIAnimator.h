/*
 * Enabling the component starts a tween of the anchored position from home plus an offset back to
 * home, and the reverse call swaps the two ends. Each new slide first completes the one still
 * running.
 */
#pragma once
// Slides a UI rectangle in from one side when enabled, and out again on request.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}

class SimpleUIAnimator : public engine::Component {
public:
    enum class AppearZone { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    AppearZone appearZone = AppearZone::Top;
    float appearDistance = 250.f;
    float appearDuration = 0.42f;
    float appearDelay = 0.f;
    engine::Ease appearEase = engine::Ease::OutBack;
    bool ignorePause = true;
    static inline engine::Event<SimpleUIAnimator*> OnShow;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Snap(); }

    void Animate(bool noDelay);
    void ReverseAnimate(bool noDelay);
    // Completes a running slide at once.
    void Snap();
    bool isAnimating() const;
    bool isReverseAnimating() const;
    bool isInitialized() const { return initialized; }
    engine::Vec2 GetAnchoredPosition() const { return anchoredPosition; }
    engine::Vec2 GetStartOffset() const;

private:
    void Slide(engine::Vec2 from, engine::Vec2 to, bool noDelay);
    // Keeps its value after the tween ends, so both queries also ask whether a tween is running.
    bool animatingForward = false;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    // Home, read in Awake; both ends of every slide are computed from it, so repeated slides do
    // not drift.
    engine::Vec2 anchoredPosition{0.f};
    bool initialized = false;
};
