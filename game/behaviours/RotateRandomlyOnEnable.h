#pragma once
// A random world rotation whenever the object shows.

#include "engine/core/Component.h"

class RotateRandomlyOnEnable : public engine::Component {
public:
    void OnEnable() override;
};
