#pragma once
// Moves the object along an axis at a speed drawn between two bounds.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Move : public engine::Component {
public:
    float minSpeed = 1.f;
    float maxSpeed = 1.f;
    engine::Vec3 axis{0.f, 0.f, 1.f};
    void Start() override { Init(); }
    void FixedUpdate() override;
    // Draws a new speed.
    void Init();
    float GetSpeed() const { return speed; }

private:
    float speed = 0.f;
};
