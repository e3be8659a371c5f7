#pragma once
// A repair beat that waits for the scene (its button or the sequencer) to move on; it reports no progress.

#include "game/flow/Step.h"

class RepairSculptureRepairStep : public Game::Step {
public:
    float GetProgression() override { return 0.f; }
    int GetScore() override { return -1; }
    bool GoesAutomaticallyToNextStep() override { return false; }
};
