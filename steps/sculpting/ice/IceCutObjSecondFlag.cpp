/*
 * Switches the welding colliders of its pieces off at start; Init must come later, or Start undoes
 * it.
 */
#include "steps/sculpting/ice/IceCutObjSecondFlag.h"

#include "engine/core/Reflection.h"
#include "steps/sculpting/ice/IceCutPiece.h"

void IceCutObjSecondFlag::Start() {
    Collect();
    for (auto& p : m_pieces)
        if (IceCutPiece* piece = p.Get()) piece->SetWeldingPointsColliderActive(false);
}

ENGINE_TYPE(IceCutObjSecondFlag, "IceCutObjSecondFlag", IceCutObjFirstFlag) {}
