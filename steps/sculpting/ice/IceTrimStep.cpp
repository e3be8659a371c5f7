/*
 * Waits for a cut control found under the root to report its end, which sets the progress to 1.
 * InitWith subscribes to it and schedules Begin, Begin switches it on, and Complete hides it along
 * with its cut pieces. AcceptsActivation uses the same search as InitWith, so both agree on
 * whether there is a cut.
 */
#include "steps/sculpting/ice/IceTrimStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceCuttingControl.h"

namespace Game {

IceCuttingControl* IceTrimStep::Find(engine::GameObject* root) {
    return root ? root->GetComponentInChildren<IceCuttingControl>(true) : nullptr;
}

void IceTrimStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    m_finish = false;
    // Dropped before the new search, so the former block's cut can't finish this run and the same
    // control isn't subscribed twice.
    if (IceCuttingControl* old = m_control.Get()) old->OnCutControlEnd.RemoveAll(this);
    m_control = Find(r);
    IceCuttingControl* c = m_control.Get();
    if (!c) {
        // Nothing to trim: done rather than stuck.
        engine::Log::Error("Ice trim " + GetGameObject()->GetName() + " finds no cut on the block");
        m_finish = true;
        return;
    }
    c->OnCutControlEnd.Add(this, &IceTrimStep::OnCutEnd);
    if (engine::GameObject* t = m_tutorial.Get()) t->SetActive(true);
    // Begin is called by its name, so it must stay registered in the type block below.
    Invoke("Begin", m_startDelay);
}

void IceTrimStep::Begin() {
    if (IceCuttingControl* c = m_control.Get()) {
        c->SetEnabled(true);
        c->GetGameObject()->SetActive(true);
    }
}

void IceTrimStep::Complete() {
    Step::Complete();
    IceCuttingControl* c = m_control.Get();
    if (!c) return;
    for (auto& p : c->CutPieces())
        if (IceCutPiece* piece = p.Get()) piece->GetGameObject()->SetActive(false);
    c->GetGameObject()->SetActive(false);
}

}  // namespace Game

ENGINE_TYPE(Game::IceTrimStep, "Game.IceTrimStep", Game::Step) {
    t.Field("m_startDelay", &Game::IceTrimStep::m_startDelay);
    t.Field("m_tutorial", &Game::IceTrimStep::m_tutorial);
    t.Method("Begin", &Game::IceTrimStep::Begin);
}
