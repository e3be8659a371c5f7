/*
 * Registers three clay steps for reflection and exposes SetModel by name on BakeClayStep.
 */
#include "steps/sculpting/clay/ClaySteps.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(CinematicStep, "CinematicStep", Game::Step) {}
ENGINE_TYPE(ShowStep, "ShowStep", Game::Step) {}
ENGINE_TYPE(BakeClayStep, "BakeClayStep", Game::Step) {
    t.Method("SetModel", &BakeClayStep::SetModel);
}
