/*
 * Gathers the pieces below this object once and switches their welding colliders on in Init. The
 * guard matters because a derived class may call Collect before Init does, which would otherwise
 * list every piece twice.
 */
#include "steps/sculpting/ice/IceCutObjFirstFlag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "steps/sculpting/ice/IceCutPiece.h"

void IceCutObjFirstFlag::Collect() {
    if (collected) return;
    collected = true;
    for (IceCutPiece* p : GetGameObject()->GetComponentsInChildren<IceCutPiece>(false))
        m_pieces.emplace_back(p);
}

void IceCutObjFirstFlag::Init() {
    Collect();
    for (auto& p : m_pieces)
        if (IceCutPiece* piece = p.Get()) piece->SetWeldingPointsColliderActive(true);
}

ENGINE_TYPE(IceCutObjFirstFlag, "IceCutObjFirstFlag", engine::Component) {}
