/*
 * Registers an empty marker component that has no fields to load.
 */
#include "steps/decorating/GlitterRoot.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(GlitterRoot, "GlitterRoot", engine::Component) {}
