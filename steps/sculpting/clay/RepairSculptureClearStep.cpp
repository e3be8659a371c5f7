#include "steps/sculpting/clay/RepairSculptureClearStep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/Paintable.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

void RepairSculptureClearStep::InitWith(Game::Level* lvl, const Game::Level::Override* over,
                                        engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    if (needCreateNewSculpture) RepairSculptureUtility::RebuildSculpture(lvl, r);
    changeCounter = r ? r->GetComponentInChildren<engine::ChannelCounter>(true) : nullptr;
    startCount = 0;
    if (engine::GameObject* p = finishParticle.Get()) p->SetActive(false);
    init = true;
}

float RepairSculptureClearStep::Remaining() {
    engine::ChannelCounter* c = changeCounter.Get();
    if (!c) return -1.f;
    const int64_t now = c->GetCountA();
    // The blot is counted once it lies frozen on the head; washing only ever lowers the count.
    if (startCount == 0) startCount = now;
    if (startCount == 0) return -1.f;
    return static_cast<float>(now) / static_cast<float>(startCount);
}

float RepairSculptureClearStep::GetProgression() {
    const float ratio = Remaining();
    if (ratio < 0.f) return 0.f;
    // A fully washed blot is done, not "nothing counted"; past the goal the bar stays full.
    const float p = std::min(1.f, (1.f - ratio) / kCleanShare);
    if (p >= 0.9f)
        if (engine::GameObject* fx = finishParticle.Get(); fx && !fx->IsActiveSelf()) fx->SetActive(true);
    return p;
}

ENGINE_TYPE(RepairSculptureClearStep, "Game.RepairSculptureClearStep", Game::Step) {
    t.Field("needCreateNewSculpture", &RepairSculptureClearStep::needCreateNewSculpture);
    t.Field("finishParticle", &RepairSculptureClearStep::finishParticle);
}
