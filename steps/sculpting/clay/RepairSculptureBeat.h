#pragma once
// A repair beat the player moves on from with its button: it reports no progress of its own, so neither
// the sequencer nor the Next button takes the visit past it.

#include "game/flow/Step.h"

class RepairSculptureBeat : public Game::Step {
public:
    float GetProgression() override { return 0.f; }
    int GetScore() override { return -1; }
    bool GoesAutomaticallyToNextStep() override { return false; }

    // The beat's button: the visit goes on, but only while this beat is the one being played (a late
    // tap on a beat already left must not skip the next step).
    void Continue();
};
