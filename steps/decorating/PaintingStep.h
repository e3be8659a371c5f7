#pragma once
// The painting step.

#include "engine/core/Event.h"
#include "game/flow/Step.h"

class PaintingStep : public Game::Step {
public:
    static inline bool AddAdditionalItems = false;
    static inline int MinLevelToRemoveMask = 5;
    static inline bool UseVisualMask = true;
    static inline engine::Event<bool> OnVisualMask;
};
