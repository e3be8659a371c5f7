/*
 * Registers the type with ToolDrag as its base and adds no fields.
 */
#include "game/input/LipFillerDrag.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(LipFillerDrag, "LipFillerDrag", ToolDrag) {}
