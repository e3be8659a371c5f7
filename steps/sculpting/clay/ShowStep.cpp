#include "steps/sculpting/clay/ShowStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(ShowStep, "ShowStep", Game::Step) {}
