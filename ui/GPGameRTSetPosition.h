#pragma once
// Puts its UI block at a fixed anchored position when made (a layout variant chosen in content).

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class GPGameRTSetPosition : public engine::Component {
public:
    engine::Vec2 anchoredPosition{0.f, 0.f};

    void Awake() override;
};
