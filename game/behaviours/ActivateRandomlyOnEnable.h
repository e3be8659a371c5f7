#pragma once
// Shows one entry of a list at random and hides the others.

#include <vector>

#include "engine/core/Component.h"

class ActivateRandomlyOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> toEnable;
    void OnEnable() override;
};
