/*
 * Moves the visit on when the beat's button calls Continue, which reflection exposes by name; a
 * second press during the transition finds IsGoingToNextStep true and does nothing.
 */
#include "steps/sculpting/clay/RepairSculptureBeat.h"

#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"

void RepairSculptureBeat::Continue() {
    Game::GameManager* gm = Game::GameManager::inst;
    Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
    if (!steps || steps->GetCurrentStep() != this || steps->IsGoingToNextStep()) return;
    steps->GoToNextStep(0.f, true);
}

ENGINE_TYPE(RepairSculptureBeat, "Game.RepairSculptureBeat", Game::Step) {
    t.Method("Continue", &RepairSculptureBeat::Continue);
}
