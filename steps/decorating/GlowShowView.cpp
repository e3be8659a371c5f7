/*
 * Prepares the finished piece for the dark and forwards the light switch to GlowDataManager. SetUp
 * treats the piece by what glows on it, then gives fading lights to placed items that do not glow.
 * A static initialiser at the end installs these calls as the show's hooks.
 */
#include "steps/decorating/GlowShowView.h"

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/items/LinkWithItem.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowNailLight.h"
#include "steps/sculpting/clay/ShowGlowHooks.h"

namespace {

void AddNightLight(engine::GameObject* go) {
    // A second light on the same object would step the same colour twice a frame.
    if (go && !go->GetComponent<GlowNailLight>()) go->AddComponent<GlowNailLight>();
}

void GiveGlowMaterial(engine::GameObject* head) {
    // A mesh renderer is preferred; another kind serves only as the fallback.
    engine::Renderer* r = head->GetComponentInChildren<engine::MeshRenderer>(false);
    if (!r) r = head->GetComponentInChildren<engine::Renderer>(false);
    if (!r) return;
    std::vector<engine::Material*> mats = r->GetSharedMaterials();
    engine::Material* glow = engine::Resources::Load<engine::Material>("glow_ni");
    if (!glow) {
        engine::Log::Error("No glow_ni material for the glow clay");
        return;
    }
    engine::Log::Info("glow material " + glow->GetName());
    std::vector<engine::Material*> two;
    // Only the first existing material is kept, so a piece with three materials ends up with two:
    // its first and the glow one.
    if (!mats.empty() && mats.front()) two.push_back(mats.front());
    two.push_back(glow);
    r->SetSharedMaterials(two);
}

}  // namespace

void GlowShowView::SetUp(engine::GameObject*) {
    engine::GameObject* head = GlowDataManager::FindHead();
    if (!head) return;
    // Clay takes precedence, so a piece with both glow clay and a glow item gets the material here
    // and not the fading light.
    if (GlowDataManager::IsUseGlowClay())
        GiveGlowMaterial(head);
    else if (GlowDataManager::IsUseGlowItem())
        AddNightLight(head);
    for (LinkWithItem* link : head->GetComponentsInChildren<LinkWithItem>(false)) {
        if (!link->item || GlowDataManager::NameGlows(link->item->GetShortName())) continue;
        if (engine::Renderer* r = link->GetGameObject()->GetComponentInChildren<engine::Renderer>(false))
            AddNightLight(r->GetGameObject());
    }
}

void GlowShowView::SwitchLight(bool on) {
    GlowDataManager::SetLight(on, false);
}

namespace {
[[maybe_unused]] const bool kShowGlowHooks = [] {
    ShowGlowHooks::isNeeded = [] { return GlowDataManager::IsNeedShowGlow(); };
    ShowGlowHooks::setUp = [](engine::GameObject* root) { GlowShowView::SetUp(root); };
    ShowGlowHooks::lights = [](bool on) { GlowShowView::SwitchLight(on); };
    return true;
}();
}  // namespace
