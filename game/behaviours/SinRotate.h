/*
 * Holds the per-axis settings and private state of a component that acts when it is enabled and
 * again on each fixed step, not each frame.
 */
#pragma once
// An oscillating rotation, stepped with the physics.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SinRotate : public engine::Component {
public:
    engine::Vec3 amount{0.f}, speed{0.f}, offset{0.f}, factorOffset{0.f};
    float timeOffset = 0.f;
    bool randomStartTime = false;
    int flatness = 1;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Evaluate();
    float t = 0.f;
    engine::Quat startRot{1, 0, 0, 0};
    bool firstEnable = true;
};
