#include "steps/sculpting/clay/RepairSculptureLoadStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(RepairSculptureLoadStep, "Game.RepairSculptureLoadStep", Game::Step) {}
