/*
 * Sets up the first line cut and tidies up after it. InitWith hands the first tool and the first
 * group of pieces to PickUp, lets the group switch on its colliders and brings the stick in at
 * once; Complete hides the line and turns the flag.
 */
#include "steps/sculpting/ice/IceLineCutFirstStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "steps/sculpting/ice/IceCutObjFirstFlag.h"
#include "steps/sculpting/ice/IceCutObjSecondFlag.h"
#include "steps/sculpting/ice/IceLineFirstCutTool.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"

namespace Game {

void IceLineCutFirstStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    IceLineCutStep::InitWith(lvl, over, r);
    engine::GameObject* under = rotateOnDrag.Get() ? rotateOnDrag->GetGameObject() : r;
    IceLineFirstCutTool* tool = under ? under->GetComponentInChildren<IceLineFirstCutTool>(true) : nullptr;
    IceCutObjFirstFlag* group = nullptr;
    // The second group's class derives from the first's, so a search for the base type can return
    // either; the cast skips the second.
    if (under)
        for (IceCutObjFirstFlag* f : under->GetComponentsInChildren<IceCutObjFirstFlag>(true))
            if (!dynamic_cast<IceCutObjSecondFlag*>(f)) {
                group = f;
                break;
            }
    PickUp(tool, group ? group->GetGameObject() : nullptr);
    if (group) group->Init();
    PlayStickEnter();
}

void IceLineCutFirstStep::Complete() {
    IceLineCutStep::Complete();
    if (IceLineRendererTool* tool = m_iceLineRenderTool.Get()) tool->Hide();
    TurnFlag(-90.f, true);
}

}  // namespace Game

ENGINE_TYPE(Game::IceLineCutFirstStep, "Game.IceLineCutFirstStep", Game::IceLineCutStep) {}
