#pragma once
// Destroys its object after a delay, optionally shrinking it first.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class DestroyIn : public engine::Component {
public:
    bool scaleToZero = false;
    float delay = 1.f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine Countdown();
    bool done = false;
};
