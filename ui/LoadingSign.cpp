#include "ui/LoadingSign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"

void LoadingSign::Update() {
    engine::GameObject* p = panel.Get();
    if (!p) return;
    const Game::GameManager* gm = Game::GameManager::inst;
    const bool building = gm && gm->IsBuilding();
    if (p->IsActiveSelf() != building) p->SetActive(building);
}

ENGINE_TYPE(LoadingSign, "LoadingSign", engine::Component) {
    t.Field("panel", &LoadingSign::panel);
}
