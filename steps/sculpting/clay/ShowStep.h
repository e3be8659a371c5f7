#pragma once
// The final show of the piece.

#include "game/flow/Step.h"

class ShowStep : public Game::Step {
public:
    static inline int DeformMinLevel = 4;
    static inline bool AutoNext = true;
};
