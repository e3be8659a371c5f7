#pragma once
// Turns only about the up axis towards a target (the world origin without one).

#include "engine/core/Component.h"

class LookAtY : public engine::Component {
public:
    engine::Ref<engine::Transform> toLookAt;
    void LateUpdate() override;
};
