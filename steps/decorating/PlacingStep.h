#pragma once
// The placing step: accessories and body parts on snap points.

#include "engine/core/Event.h"
#include "game/flow/Step.h"

class PlacingStep : public Game::Step {
public:
    static inline bool EnableAutoSkip = false;
    // Shown when the first eyes are placed on the eye levels.
    engine::Ref<engine::GameObject> eyeTutorial;

    void Awake() override;
    void OnDestroy() override;
    // Activates the eye tutorial, its text translated when it still holds a key.
    void ShowEyeFtue();

private:
    engine::EventToken eyeToken = 0;
};
