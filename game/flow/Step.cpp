/*
 * Implements the shared life of a step: InitWith binds it to a level and root, and Complete marks
 * it done. In between, a step with disableEnvColliders set keeps the environment scene's colliders
 * off and remembers which ones it changed. Complete, OnDestroy and the next InitWith each hand
 * them back and empty that list.
 */
#include "game/flow/Step.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/StringCase.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"

namespace Game {

// Leaves the environment's colliders as they are: disabling a step is not completing it, so they
// stay off until one of the restoring methods runs.
void Step::OnDisable() {
    StopAllCoroutines();
    CancelInvoke();
}

void Step::OnDestroy() {
    for (auto& c : disabledEnvColliders)
        if (engine::Collider* col = c.Get()) col->SetEnabled(true);
    disabledEnvColliders.clear();
}

void Step::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    wasEnabled = true;
    complete = false;
    RotateOnDrag* found = r ? r->GetComponentInParent<RotateOnDrag>() : nullptr;
    rotateOnDrag = found;
    // Without a RotateOnDrag above the root, the root itself serves as the rotation root.
    rotationRoot = found ? found->GetGameObject() : r;
    level = lvl;
    // Kept as a raw pointer that the step never frees, so the override must live as long as the
    // step uses it.
    levelOverride = over;
    root = r;
    // Colliders still off from an earlier activation that never completed are put back first.
    for (auto& c : disabledEnvColliders)
        if (engine::Collider* col = c.Get()) col->SetEnabled(true);
    disabledEnvColliders.clear();
    if (!disableEnvColliders || !GameManager::inst) return;
    const std::string& env = GameManager::inst->GetLoadedEnvironment();
    if (env.empty()) return;
    for (engine::Collider* col : engine::FindObjectsOfTypeAll<engine::Collider>()) {
        engine::Scene* s = col->GetGameObject()->GetScene();
        if (!s || !s->IsLoaded() || s->GetName() != env) continue;
        // Colliders switched off on purpose stay off afterwards.
        if (!col->IsEnabled()) continue;
        col->SetEnabled(false);
        // Only colliders found enabled get here. One already switched off by another step is
        // therefore not recorded twice, and that other step remains the one to restore it.
        disabledEnvColliders.emplace_back(col);
    }
}

std::string Step::GetLocation() {
    return GameManager::isRevengeLevel ? "revengeStepEnd" : "stepend";
}

void Step::Complete() {
    complete = true;
    for (auto& c : disabledEnvColliders)
        if (engine::Collider* col = c.Get()) col->SetEnabled(true);
    disabledEnvColliders.clear();
}

void Step::Reset() {
    if (OnReset.HasSubscribers()) OnReset.Invoke();
}

// Not virtual, so it raises the event even on a step that overrides Reset.
void Step::CallResetCallback() {
    if (OnReset.HasSubscribers()) OnReset.Invoke();
}

// Turns the object's name into a plain lower-case one: " Paint_Base KEEPMEDISABLED " is trimmed,
// loses the marker and the underscore, is trimmed at the end again and returns "paintbase".
std::string Step::GetReadableName() const {
    std::string n = GetGameObject()->GetName();
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    n.erase(n.begin(), std::find_if(n.begin(), n.end(), notSpace));
    n.erase(std::find_if(n.rbegin(), n.rend(), notSpace).base(), n.end());
    for (const char* word : {"KEEPMEDISABLED", "DONTAPPLY", "_"}) {
        const std::string w = word;
        // The search restarts from the beginning after each erase, so repeated markers all go.
        for (size_t p; (p = n.find(w)) != std::string::npos;)
            n.erase(p, w.size());
    }
    // A marker set off by a blank leaves no blank behind.
    n.erase(std::find_if(n.rbegin(), n.rend(), notSpace).base(), n.end());
    // Lowering comes last because the markers are matched in capitals.
    return engine::ToLowerAscii(n);
}

}  // namespace Game

// These numbers repeat the values of the C++ enum and must change together with it.
ENGINE_ENUM(Game::ScoringType, "ScoringType", {"None", 0}, {"Ressemblance", 1}, {"Art", 2}, {"Color", 3});
// Only designer settings are registered; the state set by InitWith is left out.
ENGINE_TYPE(Game::Step, "Game.Step", engine::Component) {
    t.Field("scoringType", &Game::Step::scoringType);
    t.Field("useRotateOnDrag", &Game::Step::useRotateOnDrag);
    t.Field("rotateSettings", &Game::Step::rotateSettings);
    t.Field("showProgress", &Game::Step::showProgress);
    t.Field("autoMoveToNextStepDelay", &Game::Step::autoMoveToNextStepDelay);
    t.Field("camBlendDurationMult", &Game::Step::camBlendDurationMult);
    t.Field("camSnapIn", &Game::Step::camSnapIn);
    t.Field("camSnapOut", &Game::Step::camSnapOut);
    t.Field("disableEnvColliders", &Game::Step::disableEnvColliders);
}
