#pragma once
// A single pointing hand that can be put on any UI element; there is at most one.

#include "engine/core/Component.h"

class HandTutorialView : public engine::Component {
public:
    static inline HandTutorialView* instance = nullptr;
    // How far and how fast the hand taps at its target.
    float tapDistance = 30.f;
    float tapPeriod = 0.8f;

    static HandTutorialView* Create(engine::Transform* parent);
    void ShowHandTutorial(engine::Transform* parent);
    static void HideHand();

    void Update() override;
    void OnDestroy() override;

private:
    float phase_ = 0.f;
    engine::Vec3 rest_{0.f, 0.f, 0.f};
};
