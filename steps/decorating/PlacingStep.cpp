#include "steps/decorating/PlacingStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(PlacingStep, "PlacingStep", Game::Step) {}
