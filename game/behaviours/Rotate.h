#pragma once
// Turns the object's world Euler angles at a speed per axis, optionally ignoring the pause.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Rotate : public engine::Component {
public:
    engine::Vec3 speed{0.f};
    bool ignorePause = false;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vec3 angles{0.f};
};
