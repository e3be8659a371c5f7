/*
 * Registers the second cut's line type, adding nothing to its base.
 */
#include "steps/sculpting/ice/IceLineSecondCutTool.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(IceLineSecondCutTool, "IceLineSecondCutTool", IceLineRendererTool) {}
