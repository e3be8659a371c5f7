/*
 * Registers an empty marker component with reflection, with no fields exposed.
 */
#include "steps/sculpting/clay/RepairSculptureCreate.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(RepairSculptureCreate, "RepairSculptureCreate", engine::Component) {}
