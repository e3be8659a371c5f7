#pragma once
// The studio wall: pink under its switch.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Wall : public engine::Component {
public:
    void Awake() override;
    void SetColor(const engine::Color& color);
};
