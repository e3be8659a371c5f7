/*
 * Listens for the start of any steps from Awake on, and swaps the turntable's first child for the
 * level's prefab when the steps belong to this object. The swap is tried once, since the first
 * matching start ends the subscription.
 */
#include "game/flow/PieceFromLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"
#include "game/flow/Steps.h"

namespace Game {

void PieceFromLevel::Awake() {
    token = Steps::OnInit.Add(this, &PieceFromLevel::OnStepsInit);
    subscribed = true;
}

void PieceFromLevel::OnDestroy() {
    Unsubscribe();
}

// The flag lets this run twice, from the swap and again from OnDestroy, while the token is removed
// once.
void PieceFromLevel::Unsubscribe() {
    if (!subscribed) return;
    Steps::OnInit.Remove(token);
    subscribed = false;
}

void PieceFromLevel::OnStepsInit(Steps* steps) {
    // Only the turntable of the steps being started.
    if (!steps || steps->root.Get() != GetGameObject()) return;
    Unsubscribe();
    Level* level = steps->GetCurrentLevel();
    engine::GameObject* tmpl = level ? level->prefab.Get() : nullptr;
    engine::Transform* turntable = GetTransform();
    engine::Transform* old = turntable->GetChildCount() > 0 ? turntable->GetChild(0) : nullptr;
    // Names decide whether the right piece is already there, which is why the new instance takes
    // the template's exact name below.
    if (!tmpl || (old && old->GetGameObject()->GetName() == tmpl->GetName())) return;
    engine::GameObject* made = engine::Instantiate(tmpl, turntable);
    made->SetName(tmpl->GetName());
    if (old) {
        made->GetTransform()->SetLocalPosition(old->GetLocalPosition());
        made->GetTransform()->SetLocalRotation(old->GetLocalRotation());
        made->GetTransform()->SetLocalScale(old->GetLocalScale());
        // The first child is the slot read as the old piece above, so the new one takes it over.
        made->GetTransform()->SetSiblingIndex(0);
        // Off the turntable at once, so no step finds its mesh or sockets before it is gone.
        engine::GameObject* gone = old->GetGameObject();
        gone->SetActive(false);
        old->SetParent(nullptr, false);
        engine::Destroy(gone);
    }
}

}  // namespace Game

ENGINE_TYPE(Game::PieceFromLevel, "Game.PieceFromLevel", engine::Component) {}
