/*
 * Registers the first cut's line type, adding nothing to its base.
 */
#include "steps/sculpting/ice/IceLineFirstCutTool.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(IceLineFirstCutTool, "IceLineFirstCutTool", IceLineRendererTool) {}
