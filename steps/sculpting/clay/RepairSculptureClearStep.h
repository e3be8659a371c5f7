#pragma once
// The repair visit's cleaning: the player rubs the blot off the returning piece. Rebuilds the piece first
// when its scene asks for it.

#include <cstdint>
#include <string>

#include "game/flow/Step.h"

namespace engine {
class ChannelCounter;
}

class RepairSculptureClearStep : public Game::Step {
public:
    bool needCreateNewSculpture = false;
    engine::Ref<engine::GameObject> finishParticle;
    // The blot is done once this share of it is gone.
    static constexpr float kCleanShare = 0.3f;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    float GetProgression() override;
    int GetScore() override { return 100; }
    std::string GetLocation() override { return "cleanStepEnd"; }

    // The share of the blot still on the piece (1 untouched, 0 washed off); negative before it is counted.
    float Remaining();
    bool IsInitialised() const { return init; }

private:
    engine::Ref<engine::ChannelCounter> changeCounter;
    int64_t startCount = 0;
    bool init = false;
};
