/*
 * Has no behaviour of its own; IceWeldingPoint checks whether a collider carries it.
 */
#include "steps/sculpting/ice/IceWeldingBreakSphere.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(IceWeldingBreakSphere, "IceWeldingBreakSphere", engine::Component) {}
