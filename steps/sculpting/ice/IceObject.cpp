/*
 * Registers the block's list of offset pieces as a field, without behaviour.
 */
#include "steps/sculpting/ice/IceObject.h"

#include "engine/core/Reflection.h"
#include "steps/sculpting/ice/IceCutPiece.h"

ENGINE_TYPE(IceObject, "IceObject", engine::Component) {
    t.Field("m_offsetIceCutPieces", &IceObject::m_offsetIceCutPieces);
}
