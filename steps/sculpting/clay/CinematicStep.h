#pragma once
// The dough step played as a cinematic: its level gates.

#include "game/flow/Step.h"

class CinematicStep : public Game::Step {
public:
    static inline int CanDeformMinLevel = 8;
    static inline bool TapMold = false;
    static inline int SelectDoughMinLevel = 1;
};
