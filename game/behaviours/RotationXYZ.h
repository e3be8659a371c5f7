#pragma once
// Turns the object in local space about an axis at a speed.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class RotationXYZ : public engine::Component {
public:
    engine::Vec3 rot{0.f, 0.f, 1.f};
    float speed = 60.f;
    void Update() override;
};
