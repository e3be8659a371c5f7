#pragma once
// Copies of one animated object do not move in step.

#include "engine/core/Component.h"

class RandomAnimatorTime : public engine::Component {
public:
    void OnEnable() override;
};
