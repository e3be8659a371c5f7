/*
 * Picks a projectile template by skill level each time the component is enabled and hands it to
 * the TapLauncher on the same object, if there is one. A forced level other than -1 goes before
 * the saved one, and a skill without saved data counts as level 0.
 */
#include "steps/decorating/CanonUpgrades.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "services/skills/Skills.h"
#include "steps/decorating/TapLauncher.h"

void CanonUpgrades::OnEnable() {
    int index = DEBUGForceLevel;
    if (index == -1) {
        Skills* skills = Game::GameManager::inst ? Game::GameManager::inst->skills.Get() : nullptr;
        Skills::SavedSkill* saved = skills ? skills->GetSavedSkill(skillType) : nullptr;
        index = saved ? saved->level : 0;
    }
    // A level without its template keeps the last one there is, instead of reading past the list.
    if (index < 0 || index >= static_cast<int>(prefabs.size())) {
        // With no templates, toLaunch and the launcher keep what they had. With three, level 7
        // gives index 2 and level -2 gives index 0.
        if (prefabs.empty()) return;
        engine::Log::Warning("Launcher: no projectile for level {}, using the last one", index);
        index = index < 0 ? 0 : static_cast<int>(prefabs.size()) - 1;
    }
    toLaunch = prefabs[static_cast<size_t>(index)];
    if (auto* launcher = GetComponent<TapLauncher>()) launcher->toLaunch = toLaunch;
}

ENGINE_TYPE(CanonUpgrades, "CanonUpgrades", engine::Component) {
    t.Field("prefabs", &CanonUpgrades::prefabs);
    t.Field("skillType", &CanonUpgrades::skillType);
    t.Field("DEBUGForceLevel", &CanonUpgrades::DEBUGForceLevel);
}
