#pragma once
// A studio object that stands elsewhere when the wall shelf is up, to leave it room.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class DisplayShelfObjectController : public engine::Component {
public:
    engine::Vec3 initialPosition{0.f};
    engine::Vec3 initialRotation{0.f};

    void Awake() override;
};
