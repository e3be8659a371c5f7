#include "ui/LoadingSign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"

using Game::GameManager;

void LoadingSign::Awake() {
    GameManager::OnBuildingChanged.Add(this, &LoadingSign::Show);
    // A sign made while a build already runs catches up once; the event tells it the rest.
    const GameManager* gm = GameManager::inst;
    Show(gm && gm->IsBuilding());
}

void LoadingSign::OnDestroy() {
    GameManager::OnBuildingChanged.RemoveAll(this);
}

void LoadingSign::Show(bool building) {
    engine::GameObject* p = panel.Get();
    if (p && p->IsActiveSelf() != building) p->SetActive(building);
}

ENGINE_TYPE(LoadingSign, "LoadingSign", engine::Component) {
    t.Field("panel", &LoadingSign::panel);
}
