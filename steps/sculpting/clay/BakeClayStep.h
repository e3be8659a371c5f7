#pragma once
// The baking step.

#include "game/flow/Step.h"

class BakeClayStep : public Game::Step {
public:
    // Prepares the variant chosen by the baking switch.
    virtual void SetModel() {}
};
