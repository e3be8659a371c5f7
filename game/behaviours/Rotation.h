#pragma once
// Turns the object with the keyboard or joystick axes.

#include "engine/core/Component.h"

class Rotation : public engine::Component {
public:
    void Update() override;
};
