#include "steps/decorating/PaintingStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(PaintingStep, "PaintingStep", Game::Step) {}
