#pragma once
// Punches its scale whenever the object shows.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class BounceOnEnable : public engine::Component {
public:
    engine::Vec3 bounce{0.5f, 0.5f, 0.5f};
    float delay = 0.f;
    float duration = 0.25f;
    int vibrato = 5;
    float elasticity = 0.5f;
    void OnEnable() override;
    void OnDisable() override;
};
