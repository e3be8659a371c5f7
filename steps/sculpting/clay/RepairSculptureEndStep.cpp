/*
 * Registers the step with reflection; its behaviour comes from RepairSculptureBeat.
 */
#include "steps/sculpting/clay/RepairSculptureEndStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(RepairSculptureEndStep, "Game.RepairSculptureEndStep", RepairSculptureBeat) {}
