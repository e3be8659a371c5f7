/*
 * Registers an empty component whose presence alone marks an object.
 */
#include "steps/sculpting/ice/IceFlag.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(IceFlag, "IceFlag", engine::Component) {}
