/*
 * Runs the base set-up, then rebuilds the stored piece under the step's root when the reflected
 * flag asks for it; the rebuilt object is not kept here.
 */
#include "steps/sculpting/clay/RepairSculptureLoadStep.h"

#include "engine/core/Reflection.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

void RepairSculptureLoadStep::InitWith(Game::Level* lvl, const Game::Level::Override* over,
                                       engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    if (needCreateNewSculpture) RepairSculptureUtility::RebuildSculpture(lvl, r);
}

ENGINE_TYPE(RepairSculptureLoadStep, "Game.RepairSculptureLoadStep", Game::Step) {
    t.Field("needCreateNewSculpture", &RepairSculptureLoadStep::needCreateNewSculpture);
}
