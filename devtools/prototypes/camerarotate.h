#pragma once
// Turns the demo camera about its own up axis with A and D or the mouse.

#include "engine/core/Component.h"

class camerarotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 90.f;
    void Update() override;
};
