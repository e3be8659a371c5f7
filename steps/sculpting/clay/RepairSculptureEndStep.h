#pragma once
// The repair visit's closing beat: it waits for the scene to end the visit; it reports no progress.

#include "game/flow/Step.h"

class RepairSculptureEndStep : public Game::Step {
public:
    float GetProgression() override { return 0.f; }
    int GetScore() override { return -1; }
    bool GoesAutomaticallyToNextStep() override { return false; }
};
