#pragma once
// A UI spinner: turns about the world forward axis by a number of degrees every frame.

#include "engine/core/Component.h"

class UIAutoRotate : public engine::Component {
public:
    int speed = 10;
    void Update() override;
};
