/*
 * Registers the step with reflection; Continue comes from RepairSculptureBeat.
 */
#include "steps/sculpting/clay/RepairSculptureRepairStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(RepairSculptureRepairStep, "Game.RepairSculptureRepairStep", RepairSculptureBeat) {}
