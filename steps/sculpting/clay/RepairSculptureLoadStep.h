#pragma once
// The repair visit's opening: the returning piece is on the turntable; it moves on by itself.

#include "game/flow/Step.h"

class RepairSculptureLoadStep : public Game::Step {
public:
    float GetProgression() override { return 1.f; }
    int GetScore() override { return -1; }
    bool GoesAutomaticallyToNextStep() override { return true; }
};
