/*
 * Waits for the steps to start, then places the current level's ice block under this object and
 * copies the block's list of offset pieces for others to read. The subscription ends at the first
 * event, whether or not a block could be made.
 */
#include "steps/sculpting/ice/IceObjFromABLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"
#include "game/flow/Steps.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceObject.h"

void IceObjFromABLoad::Awake() {
    token = Game::Steps::OnInit.Add(this, &IceObjFromABLoad::OnStepsInit);
    subscribed = true;
}

void IceObjFromABLoad::OnDestroy() {
    Unsubscribe();
}

// Runs from both the event and OnDestroy; the flag keeps the token from being removed twice.
void IceObjFromABLoad::Unsubscribe() {
    if (!subscribed) return;
    Game::Steps::OnInit.Remove(token);
    subscribed = false;
}

void IceObjFromABLoad::OnStepsInit(Game::Steps* steps) {
    Unsubscribe();
    Game::Level* level = steps ? steps->GetCurrentLevel() : nullptr;
    engine::GameObject* prefab = level ? level->icePrefab.Get() : nullptr;
    engine::GameObject* made = prefab ? engine::Instantiate(prefab, GetTransform()) : nullptr;
    if (!made) {
        engine::Log::Error("Prefab lose");
        return;
    }
    block = made;
    if (IceObject* ice = made->GetComponent<IceObject>())
        m_offsetIceCutPieces = ice->m_offsetIceCutPieces;
    else
        engine::Log::Error("script lose");
}

ENGINE_TYPE(IceObjFromABLoad, "IceObjFromABLoad", engine::Component) {}
