#pragma once
// A fill from 0 to 1 shown as a growing disc (the loading graphics of the brush).

#include "engine/core/Component.h"

class RadialFill : public engine::Component {
public:
    float fillAmount = 0.f;
    void SetFill(float f);
    float GetFill() const { return fillAmount; }
};
