#pragma once
// The reward queue, skills and the studio view the game controller hands around.

#include "engine/core/Component.h"

class Rewarder : public engine::Component {};

class Skills : public engine::Component {};

class Shop : public engine::Component {
public:
    engine::Ref<Skills> skills;
    // Shows the upgrades already bought.
    void Init() { initialised_ = true; }
    bool IsInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};
