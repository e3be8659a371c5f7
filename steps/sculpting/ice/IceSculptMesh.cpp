/*
 * Registers the marker component and its center link; it runs no logic.
 */
#include "steps/sculpting/ice/IceSculptMesh.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENGINE_TYPE(IceSculptMesh, "IceSculptMesh", engine::Component) {
    t.Field("center", &IceSculptMesh::center);
}
