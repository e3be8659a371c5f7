/*
 * Dresses the desk for the level in play by switching scene objects on and off. Fresh, which Start
 * also calls, asks the controller for its level, picks stands, plain cube or dynamic cube from the
 * level mode, then hides or shows the room objects by the redesign switch. It starts by emptying
 * the dynamic holder, so it can be run again for another level.
 */
#include "game/flow/Desk.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "services/startup/switches/RedesignUIDataManager.h"

namespace Game {

namespace {
// An unassigned or destroyed reference is skipped, so a scene may leave out some of these objects.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void Desk::Fresh() {
    if (engine::GameObject* holder = DynamicCube.Get()) {
        engine::Transform* t = holder->GetTransform();
        // Counts down so that removing a child cannot shift the indexes still to be visited.
        for (int i = t->GetChildCount() - 1; i >= 0; --i)
            engine::Destroy(t->GetChild(i)->GetGameObject());
    }
    Level* level = GameManager::inst ? GameManager::inst->GetLevel() : nullptr;
    if (level) {
        const bool clay = level->levelMode == ELevelMode::Normal_Sculpt;
        SetActive(m_stand, clay);
        SetActive(desk_stand, clay);
        // Both cubes go off first; the ice branch then turns on at most one, and the other modes
        // leave both hidden.
        SetActive(Cube, false);
        SetActive(DynamicCube, false);
        if (level->levelMode == ELevelMode::Ice_Sculpt) {
            if (level->dynamicCube) {
                SetActive(DynamicCube, true);
                // Without a prefab the holder stays on but gets no new copy.
                if (engine::GameObject* ice = level->icePrefab.Get(); ice && DynamicCube.Get()) {
                    engine::GameObject* copy = engine::Instantiate(ice, DynamicCube->GetTransform());
                    copy->GetTransform()->SetLocalPosition({0, 0, 0});
                    copy->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
                    copy->GetTransform()->SetLocalScale({1, 1, 1});
                }
            } else {
                SetActive(Cube, true);
            }
        }
    } else {
        SetActive(m_stand, true);
        SetActive(desk_stand, true);
        SetActive(Cube, false);
        SetActive(DynamicCube, false);
    }
    const bool redesign = RedesignUIDataManager::IsRoomRedesign();
    SetActive(DeskHideRoot, !redesign);
    SetActive(ShopVisuals, !redesign);
    SetActive(CustomersHideRoot, !redesign);
}

}  // namespace Game

ENGINE_TYPE(Game::Desk, "Desk", engine::Component) {
    t.Field("m_stand", &Game::Desk::m_stand);
    t.Field("desk_stand", &Game::Desk::desk_stand);
    t.Field("Cube", &Game::Desk::Cube);
    t.Field("DynamicCube", &Game::Desk::DynamicCube);
    t.Field("DeskHideRoot", &Game::Desk::DeskHideRoot);
    t.Field("ShopVisuals", &Game::Desk::ShopVisuals);
    t.Field("CustomersHideRoot", &Game::Desk::CustomersHideRoot);
}
