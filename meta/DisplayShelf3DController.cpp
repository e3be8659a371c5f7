/*
 * Shows or hides its object on one condition, the shelf switch on and the current level above 0.
 * The check runs 0.2 seconds after waking and again on each change to the menu state; with the
 * switch off, the object destroys itself instead.
 */
#include "meta/DisplayShelf3DController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "services/startup/switches/ABTest2_9_0.h"

using Game::GameManager;

void DisplayShelf3DController::Awake() {
    if (!ABTest2_9_0::displayShelfEnable()) {
        engine::Destroy(GetGameObject());
        return;
    }
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s == GameManager::State::Menu) Close();
    });
    Invoke("Close", 0.2f);
}

void DisplayShelf3DController::OnDestroy() {
    GameManager::OnStateChanged.RemoveAll(this);
}

// Despite its name it also shows the object: level 0 or no game manager hides it, level 1 shows
// it.
void DisplayShelf3DController::Close() {
    const GameManager* gm = GameManager::inst;
    GetGameObject()->SetActive(ABTest2_9_0::displayShelfEnable() && gm && gm->GetCurrentLevel() > 0);
}

ENGINE_TYPE(DisplayShelf3DController, "DisplayShelf3DController", engine::Component) {
    t.Method("Close", &DisplayShelf3DController::Close);
}
