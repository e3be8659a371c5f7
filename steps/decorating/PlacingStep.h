#pragma once
// The placing step: accessories and body parts on snap points.

#include "game/flow/Step.h"

class PlacingStep : public Game::Step {
public:
    static inline bool EnableAutoSkip = false;
};
