#pragma once
// A turntable: turns about the world up axis by a number of degrees every frame.

#include "engine/core/Component.h"

class AutoRotate : public engine::Component {
public:
    void Update() override;
    // Stops the turn and eases the object back to no rotation.
    void Stop();
    float GetSpeed() const { return speed; }

private:
    float speed = 10.f;
};
