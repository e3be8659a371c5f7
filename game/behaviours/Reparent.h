#pragma once
// Follows another transform at an offset, as if it were its child.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Reparent : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 offset{0.f};
    engine::Vec3 rotationOffset{0.f};
    void LateUpdate() override;
};
