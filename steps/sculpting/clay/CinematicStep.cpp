#include "steps/sculpting/clay/CinematicStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(CinematicStep, "CinematicStep", Game::Step) {}
