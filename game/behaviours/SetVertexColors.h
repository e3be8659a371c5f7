#pragma once
// Paints every vertex of its mesh one colour at creation.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SetVertexColors : public engine::Component {
public:
    engine::Color color{0.f, 0.f, 0.f, 0.f};
    void Awake() override;
};
