/*
 * Runs a two-phase spray polish. Moving the can fills paintLoading, and once it reaches 1,
 * PaintLoaded switches the can to spraying, where dragging raises progression and UpdateMaterials
 * shows the shine. The shine is written to per-renderer material copies kept in modified, so the
 * originals can be put back. InitWith and Reset both restore before copying, and Complete ends the
 * spray events.
 */
#include "steps/sculpting/clay/PolishStep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "game/behaviours/LookAtY.h"
#include "game/flow/GameManager.h"
#include "game/input/Draggable.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"

// Keeps the can's starting place and spray object, because InitWith clears the Draggable's own
// reference to the spray until the paint is loaded.
void PolishStep::Awake() {
    if (Draggable* d = draggable.Get()) {
        defaultPosition = d->GetTransform()->GetPosition();
        defaultToEnableWhenDragging = d->toEnableWhenDragging;
    }
}

void PolishStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    if (RotateOnDrag* rot = rotateOnDrag.Get()) {
        rot->SetEnabled(false);
        rot->GetTransform()->SetLocalRotation(rot->GetStartLocalRotation());
    }
    progression = 0.f;
    paintLoading = 0.f;
    if (Draggable* d = draggable.Get()) {
        // Movement is measured from here, so the first loading frame does not count the distance
        // from some older position.
        lastPosition = d->GetTransform()->GetPosition();
        d->toEnableWhenDragging = nullptr;
        if (engine::GameObject* spray = defaultToEnableWhenDragging.Get()) spray->SetActive(false);
        d->GetGameObject()->SetActive(false);
    }
    if (LookAtY* look = lookAtY.Get()) look->toLookAt = r ? r->GetTransform() : nullptr;
    ActivateAllPlanes();
    if (engine::MeshRenderer* body = m_spryCanBody.Get())
        if (engine::Material* m = body->GetMaterial()) m->SetFloat("_UseGlitterResult", 0.f);
    // Restoring first matters on a repeated InitWith: copying straight away would take the
    // polished copies for originals and their raised gloss for the default.
    RestoreMaterials();
    CopyMaterials();
    // Stops an earlier delay that is still pending, so only the new one enables the can.
    StopAllCoroutines();
    StartCoroutine(EnableAfterDelay());
}

engine::Coroutine PolishStep::EnableAfterDelay() {
    co_await engine::WaitForSeconds(enableDelay);
    EnableInvoke();
}

void PolishStep::EnableInvoke() {
    if (Draggable* d = draggable.Get()) d->GetGameObject()->SetActive(true);
    if (engine::GameObject* hint = paintLoadingTutorial.Get()) hint->SetActive(true);
}

void PolishStep::Update() {
    if (complete) return;
    const float dt = engine::Time::DeltaTime();
    // Both read the state the frame began with: the loading frame that fills the can does not spray yet.
    const bool loaded = paintLoading >= 1.f;
    if (!loaded) LoadingFrame(dt);
    if (loaded) SprayingFrame(dt);
}

void PolishStep::LoadingFrame(float dt) {
    Draggable* d = draggable.Get();
    if (!d) return;
    const engine::Vec3 at = d->GetTransform()->GetPosition();
    const float before = paintLoading;
    // Speed × the per-frame factor: the same shake loads faster at a lower frame rate.
    if (dt > 0.f)
        paintLoading = std::min(1.f, paintLoading + glm::length(at - lastPosition) * paintLoadingSpeed / dt);
    else
        paintLoading = 0.f;
    lastPosition = at;
    // Fires on the frame that crosses 0.1: going from 0.08 to 0.12 triggers it, going from 0.12 to
    // 0.2 does not.
    if (before <= 0.1f && paintLoading > 0.1f) OnLoadingPaint.Invoke();
    if (paintLoading < 1.f) {
        if (RotateOnDrag* rot = rotateOnDrag.Get()) rot->SetEnabled(false);
        return;
    }
    PaintLoaded();
}

// Expects a draggable, which LoadingFrame has already checked. It runs once per fill, since Update
// leaves the loading phase when paintLoading reaches 1.
void PolishStep::PaintLoaded() {
    Draggable* d = draggable.Get();
    d->toEnableWhenDragging = defaultToEnableWhenDragging;
    // The player is usually mid-drag when the can fills, so the spray is matched to the current
    // drag instead of waiting for the next one.
    if (engine::GameObject* spray = defaultToEnableWhenDragging.Get()) spray->SetActive(d->isDragging());
    // Releases the last planes in the list: with 5 planes and 2 to remove, indices 3 and 4 go
    // inactive. Asking for more than there are releases them all.
    const int count = static_cast<int>(d->planeConstraints.size());
    for (int i = std::max(0, count - lastPlanesToRemoveOnPaintLoaded); i < count; ++i)
        d->planeConstraints[static_cast<size_t>(i)].active = false;
    if (RotateOnDrag* rot = rotateOnDrag.Get()) {
        rot->SetEnabled(true);
        // The pointer may have gone down while rotation was still disabled, so the drag in
        // progress is validated here.
        if (Pointer::Held()) rot->ValidateDrag();
    }
    if (engine::GameObject* hint = paintLoadingTutorial.Get()) hint->SetActive(false);
    OnPaintLoaded.Invoke();
}

void PolishStep::SprayingFrame(float dt) {
    Draggable* d = draggable.Get();
    const bool spraying = d && d->IsActiveAndEnabled() && d->isDragging();
    if (spraying) {
        // Scaled by frame time, so a speed of 0.1 takes 10 seconds of spraying to reach 1.
        progression = std::min(1.f, progression + progressionSpeed * dt);
        UpdateMaterials();
    }
    // Sent on every spraying-phase frame, true or false, so listeners must cope with repeats.
    OnSpraying.Invoke(spraying);
}

// Gives each mesh and skinned renderer under root its own material copies; other renderer kinds
// are left as they are. The lists in ModifiedRenderer share one index per material slot.
void PolishStep::CopyMaterials() {
    engine::GameObject* r = root.Get();
    if (!r) return;
    for (engine::Renderer* rend : r->GetComponentsInChildren<engine::Renderer>(true)) {
        if (!dynamic_cast<engine::MeshRenderer*>(rend) && !dynamic_cast<engine::SkinnedMeshRenderer*>(rend))
            continue;
        ModifiedRenderer m;
        m.rend = rend;
        m.originalMaterials = rend->GetSharedMaterials();
        for (int i = 0; i < rend->GetMaterialCount(); ++i) {
            // Holding the owner keeps the original alive while the copy takes its slot.
            m.originalOwners.push_back(rend->GetSharedMaterialOwner(i));
            engine::Material* src = m.originalMaterials[static_cast<size_t>(i)];
            auto copy = src ? std::make_shared<engine::Material>(*src) : nullptr;
            if (copy) copy->SetName(src->GetName());
            // An empty slot or a material without the property still adds an entry, which keeps
            // the lists aligned.
            m.defaultValue.push_back(copy && copy->HasProperty(standardShaderGlossiness)
                                         ? copy->GetFloat(standardShaderGlossiness)
                                         : 0.f);
            m.materialsCopy.push_back(std::move(copy));
        }
        // Copies go in only after all slots are recorded, so no copy is mistaken for an original.
        for (int i = 0; i < rend->GetMaterialCount(); ++i)
            rend->SetSharedMaterialAt(i, m.materialsCopy[static_cast<size_t>(i)].get(),
                                      m.materialsCopy[static_cast<size_t>(i)]);
        modified.push_back(std::move(m));
    }
}

void PolishStep::RestoreMaterials() {
    for (ModifiedRenderer& m : modified) {
        engine::Renderer* rend = m.rend.Get();
        // A renderer destroyed in the meantime has nothing to restore.
        if (!rend) continue;
        for (size_t i = 0; i < m.originalMaterials.size(); ++i)
            rend->SetSharedMaterialAt(static_cast<int>(i), m.originalMaterials[i], m.originalOwners[i]);
    }
    modified.clear();
}

// Recomputes the shine from progression on each call instead of adding to the last value. Matcap
// materials scale up from 0, others blend from their own gloss: a default of 0.2 and a target of
// 0.8 give 0.5 at half progress.
void PolishStep::UpdateMaterials() {
    const float t = engine::Mathf::Clamp01(progression);
    for (ModifiedRenderer& m : modified)
        for (size_t i = 0; i < m.materialsCopy.size(); ++i) {
            engine::Material* mat = m.materialsCopy[i].get();
            if (!mat) continue;
            // Every lit material declares the factor; only one with a matcap shows it.
            if (mat->HasProperty(secondaryMatCapFactor) && mat->GetTexture("_MatCap"))
                mat->SetFloat(secondaryMatCapFactor, progression * secondaryMatCapProgressionRatio);
            else if (mat->HasProperty(standardShaderGlossiness))
                mat->SetFloat(standardShaderGlossiness,
                              m.defaultValue[i] + (glossinessProgressionRatio - m.defaultValue[i]) * t);
        }
}

void PolishStep::ActivateAllPlanes() {
    if (Draggable* d = draggable.Get())
        for (auto& p : d->planeConstraints)
            p.active = true;
}

int PolishStep::GetScore() {
    // -1 keeps a step that was not enabled apart from one that earned 0.
    if (!wasEnabled) return -1;
    return engine::Mathf::RoundToInt(100.f * GetProgression());
}

std::string PolishStep::GetLocation() {
    return Game::GameManager::isClayLevel ? "clayStepEndShine" : "stepEndShine";
}

void PolishStep::Complete() {
    Step::Complete();
    if (Draggable* d = draggable.Get()) d->GetGameObject()->SetActive(false);
    StopAllCoroutines();
    CancelInvoke();
    // Update returns early once complete is set, so this last false is what tells listeners that
    // spraying has ended.
    OnSpraying.Invoke(false);
}

void PolishStep::Reset() {
    if (RotateOnDrag* rot = rotateOnDrag.Get()) {
        rot->SetEnabled(false);
        rot->Reset(false);
        rot->GetTransform()->SetLocalRotation(rot->GetStartLocalRotation());
    }
    progression = 0.f;
    paintLoading = 0.f;
    OnSpraying.Invoke(false);
    if (engine::GameObject* spray = defaultToEnableWhenDragging.Get()) spray->SetActive(false);
    if (Draggable* d = draggable.Get()) {
        // The can goes back to its unloaded state, so dragging shows no spray until PaintLoaded
        // hands the object over again.
        d->toEnableWhenDragging = nullptr;
        d->GetTransform()->SetPosition(defaultPosition);
    }
    ActivateAllPlanes();
    // Restore, then copy, so the new copies start from the unpolished originals.
    RestoreMaterials();
    CopyMaterials();
    // Without this, the jump back to the start would be measured as shaking and would load paint.
    lastPosition = defaultPosition;
    Step::Reset();
}

ENGINE_TYPE(PolishStep, "Game.PolishStep", Game::Step) {
    t.Field("draggable", &PolishStep::draggable);
    t.Field("lookAtY", &PolishStep::lookAtY);
    t.Field("paintLoadingTutorial", &PolishStep::paintLoadingTutorial);
    t.Field("enableDelay", &PolishStep::enableDelay);
    t.Field("progressionSpeed", &PolishStep::progressionSpeed);
    t.Field("paintLoadingSpeed", &PolishStep::paintLoadingSpeed);
    t.Field("lastPlanesToRemoveOnPaintLoaded", &PolishStep::lastPlanesToRemoveOnPaintLoaded);
    t.Field("secondaryMatCapFactor", &PolishStep::secondaryMatCapFactor);
    t.Field("standardShaderGlossiness", &PolishStep::standardShaderGlossiness);
    t.Field("secondaryMatCapProgressionRatio", &PolishStep::secondaryMatCapProgressionRatio);
    t.Field("glossinessProgressionRatio", &PolishStep::glossinessProgressionRatio);
    t.Field("m_spryCanBody", &PolishStep::m_spryCanBody);
    t.Method("EnableInvoke", &PolishStep::EnableInvoke);
}
