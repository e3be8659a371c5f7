/*
 * Runs the chisel step from setup to the final sweep. InitWith finds the chunks' parent and
 * subscribes to the static trigger event, and a delayed ShowSphereTrigger arms the chunks. From
 * then on each reported chunk goes through BreakCascade, while FixedUpdate compares the children
 * left with the count taken at setup. Once few enough remain it triggers the rest, and BrokenEnd
 * raises the progression to 1 half a second later. The event is static, so it is emptied at setup,
 * at completion and on destruction.
 */
#include "steps/sculpting/ice/IceBrokenSculptStep.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/input/LipFillerDrag.h"
#include "game/input/Pointer.h"
#include "steps/sculpting/ice/IceBrokenControl.h"
#include "steps/sculpting/ice/IceBrokenPieceFlag.h"

namespace Game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// With 50 chunks at the start, 10 left give 0.2 and sweep, while 11 give 0.22 and do not. The
// early return also keeps a start count of zero out of the division.
bool IceBrokenSculptStep::ShouldSweep(int left, int atStart) {
    if (atStart <= 0) return true;
    return static_cast<float>(left) / static_cast<float>(atStart) <= kSweepRatio;
}

void IceBrokenSculptStep::OnDestroy() {
    IceBrokenControl::OnIceBrokenTrigger.Clear();
    Step::OnDestroy();
}

void IceBrokenSculptStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    engine::GameObject* under = rotateOnDrag.Get() ? rotateOnDrag->GetGameObject() : r;
    m_pieceFlag = under ? under->GetComponentInChildren<IceBrokenPieceFlag>() : nullptr;
    // This count is the denominator for ShouldSweep, so it has to be taken before any chunk is
    // gone; without a flag it is 0, which makes the sweep due at once.
    m_brokenCount = m_pieceFlag.Get() ? m_pieceFlag->ChildCount() : 0;
    m_toolAnimator = m_toolWood.Get() ? m_toolWood->GetComponentInChildren<engine::Animator>() : nullptr;
    if (engine::Animator* a = m_toolAnimator.Get()) a->SetEnabled(false);
    engine::GameObject* sphere = m_sphereTrigger.Get();
    m_childParticle = sphere && sphere->GetTransform()->GetChildCount() > 0
                          ? sphere->GetTransform()->GetChild(0)->GetGameObject()
                          : nullptr;
    SetActive(m_childParticle, false);
    SetActive(m_toolWood, true);
    SetActive(m_brushZones, true);
    SetActive(m_axis, true);
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        rod->SetEnabled(true);
        rod->sphericalDrag = nullptr;
        rod->lipFillerDrag = m_brushZones.Get() ? m_brushZones->GetComponent<LipFillerDrag>() : nullptr;
        rod->GetSettings().rotationAmount = rotationAmount;
    }
    SetActive(m_tutorial, true);
    m_triggerAll = false;
    m_stepEnd = false;
    m_broken = false;
    IceBrokenControl::OnIceBrokenTrigger.Clear();
    IceBrokenControl::OnIceBrokenTrigger.Add(this, &IceBrokenSculptStep::OnIceBrokenTrigger);
    Invoke("ShowSphereTrigger", 0.6f);
}

void IceBrokenSculptStep::ShowSphereTrigger() {
    SetActive(m_sphereTrigger, true);
    if (IceBrokenPieceFlag* f = m_pieceFlag.Get())
        for (IceBrokenControl* c : f->Chunks())
            c->EnableCanTrigger();
}

void IceBrokenSculptStep::Update() {
    const bool held = Pointer::Held();
    // Work happens just on a press or release, so the animator and particles are not switched
    // again every frame.
    if (held == m_hammering) return;
    m_hammering = held;
    if (engine::Animator* a = m_toolAnimator.Get()) a->SetEnabled(held);
    SetActive(m_childParticle, held);
}

void IceBrokenSculptStep::OnIceBrokenTrigger(IceBrokenControl* chunk) {
    IceBrokenPieceFlag* f = m_pieceFlag.Get();
    if (!chunk || !f) return;
    if (IceBrokenControl::BreakCascade(chunk, f->Chunks()) > 0) {
        if (m_tutorial.Get()) m_tutorial->SetActive(false);
        // Stays set until the next InitWith, so HapticCheck reports every later strike, also one
        // that breaks nothing.
        m_broken = true;
    }
}

void IceBrokenSculptStep::FixedUpdate() {
    if (m_triggerAll || isComplete()) return;
    IceBrokenPieceFlag* f = m_pieceFlag.Get();
    // A missing flag counts as nothing left, so the step still ends instead of waiting for chunks.
    const int left = f ? f->ChildCount() : 0;
    if (!ShouldSweep(left, m_brokenCount)) return;
    if (f)
        for (IceBrokenControl* c : f->Chunks())
            c->Trigger();
    // Set before the delay, so later physics steps do not sweep again or queue another BrokenEnd.
    m_triggerAll = true;
    Invoke("BrokenEnd", 0.5f);
}

void IceBrokenSculptStep::HapticCheck() {
    if (m_broken) OnBrokenAction.Invoke();
}

void IceBrokenSculptStep::Complete() {
    Step::Complete();
    IceBrokenControl::OnIceBrokenTrigger.Clear();
    SetActive(m_toolWood, false);
    SetActive(m_sphereTrigger, false);
}

}  // namespace Game

ENGINE_TYPE(Game::IceBrokenSculptStep, "Game.IceBrokenSculptStep", Game::Step) {
    t.Field("m_toolWood", &Game::IceBrokenSculptStep::m_toolWood);
    t.Field("m_brushZones", &Game::IceBrokenSculptStep::m_brushZones);
    t.Field("m_axis", &Game::IceBrokenSculptStep::m_axis);
    t.Field("m_sphereTrigger", &Game::IceBrokenSculptStep::m_sphereTrigger);
    t.Field("rotationAmount", &Game::IceBrokenSculptStep::rotationAmount);
    t.Field("m_tutorial", &Game::IceBrokenSculptStep::m_tutorial);
    t.Method("ShowSphereTrigger", &Game::IceBrokenSculptStep::ShowSphereTrigger);
    t.Method("BrokenEnd", &Game::IceBrokenSculptStep::BrokenEnd);
    t.Method("HapticCheck", &Game::IceBrokenSculptStep::HapticCheck);
}
