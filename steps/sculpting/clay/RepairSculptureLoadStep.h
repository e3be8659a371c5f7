#pragma once
// The repair visit's opening: the returning piece comes onto the turntable (rebuilt here when the scene
// asks for it) and the visit moves on by itself.

#include "game/flow/Step.h"

class RepairSculptureLoadStep : public Game::Step {
public:
    bool needCreateNewSculpture = false;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    float GetProgression() override { return 1.f; }
    int GetScore() override { return -1; }
    bool GoesAutomaticallyToNextStep() override { return true; }
};
