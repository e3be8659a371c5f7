#pragma once
// On a revenge level, an object of the step scene takes the prank's size (and place, unless zero).

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class RevengeStepChangeSize : public engine::Component {
public:
    engine::Vec3 scale{1.f};
    engine::Vec3 position{0.f};
    void Awake() override;
};
