#pragma once
// Development aid: spins its object while the "r" key is held.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TransformRotate : public engine::Component {
public:
    enum class AroundAxis { Non = 0, X = 1, Y = 2, Z = 3 };
    float speed = 10.f;
    AroundAxis axis = AroundAxis::Y;
    engine::Space relativeTo = engine::Space::World;

    void Update() override;
};
