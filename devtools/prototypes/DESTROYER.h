#pragma once
// A kill zone for the character demo: whatever enters its trigger is removed.

#include "engine/core/Component.h"

class DESTROYER : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
