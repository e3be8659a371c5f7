// Step validation sounds: none on the way to the show, which has its own.

#include "game/flow/Steps.h"
#include "services/feedback/SFXManager.h"
#include "steps/sculpting/clay/ShowStep.h"

GAME_FEEDBACK_BINDING(Clay, SFXManager) {
    subs.On(Game::Steps::OnNextStep,
            [&m](bool full, Game::Step* next) { m.OnNextStep(full, dynamic_cast<ShowStep*>(next) != nullptr); });
    subs.On(Game::Steps::OnAutoMoveToNextStep, [&m](Game::Step* next) {
        if (!dynamic_cast<ShowStep*>(next)) m.PlaySFX(m.validateStep);
    });
}
