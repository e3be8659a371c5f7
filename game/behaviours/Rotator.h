#pragma once
// Turns its object about its local up axis, in degrees per second.

#include "engine/core/Component.h"

class Rotator : public engine::Component {
public:
    float rotationSpeed = 0.f;
    void Update() override;
};
