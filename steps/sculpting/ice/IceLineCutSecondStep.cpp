/*
 * Sets up the second line cut much like the first, with its own tool and group, but shifts some
 * pieces before the stick arrives. InitWith copies the list of those pieces from the loader, moves
 * each one and brings the stick in after a delay; Complete hides the line and turns the flag.
 */
#include "steps/sculpting/ice/IceLineCutSecondStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "steps/sculpting/ice/IceCutObjSecondFlag.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"
#include "steps/sculpting/ice/IceLineSecondCutTool.h"
#include "steps/sculpting/ice/IceObjFromABLoad.h"

namespace Game {

void IceLineCutSecondStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    IceLineCutStep::InitWith(lvl, over, r);
    engine::GameObject* under = rotateOnDrag.Get() ? rotateOnDrag->GetGameObject() : r;
    IceLineSecondCutTool* tool = under ? under->GetComponentInChildren<IceLineSecondCutTool>(true) : nullptr;
    IceCutObjSecondFlag* group = under ? under->GetComponentInChildren<IceCutObjSecondFlag>(true) : nullptr;
    PickUp(tool, group ? group->GetGameObject() : nullptr);
    if (group) group->Init();
    // Emptied first, so without a loader in the scene no piece from an earlier setup is shifted.
    m_offsetIceCutPieces.clear();
    if (IceObjFromABLoad* load = engine::FindObjectOfType<IceObjFromABLoad>())
        m_offsetIceCutPieces = load->m_offsetIceCutPieces;
    for (auto& p : m_offsetIceCutPieces)
        if (IceCutPiece* piece = p.Get()) {
            engine::Transform* t = piece->GetTransform();
            // The shift is in the parent's space: direction (0, 1, 0) with the default distance
            // 0.25 raises local y by 0.25.
            t->SetLocalPosition(t->GetLocalPosition() + piece->m_direction * piece->m_moveDistance);
        }
    Invoke("PlayStickEnter", 0.6f);
}

void IceLineCutSecondStep::Complete() {
    IceLineCutStep::Complete();
    if (IceLineRendererTool* tool = m_iceLineRenderTool.Get()) tool->Hide();
    TurnFlag(-270.f, false);
}

}  // namespace Game

ENGINE_TYPE(Game::IceLineCutSecondStep, "Game.IceLineCutSecondStep", Game::IceLineCutStep) {}
