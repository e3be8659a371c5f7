#pragma once
// A button that breathes: its scale pulses with the game's clock.

#include "engine/core/Component.h"

class AnimatedButtonViewL : public engine::Component {
public:
    float _frequency = 5.f;
    float _magnitude = 0.15f;

    void Awake() override { _transformCached = GetTransform(); }
    void Update() override;
    // The scale factor at a moment of scaled time.
    float ScaleAt(float seconds) const;

private:
    engine::Transform* _transformCached = nullptr;
};
