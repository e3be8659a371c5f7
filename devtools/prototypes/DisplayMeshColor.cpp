/*
 * Registers the empty component for reflection, with no fields to expose.
 */
#include "devtools/prototypes/DisplayMeshColor.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(DisplayMeshColor, "DisplayMeshColor", engine::Component) {}
