/*
 * Turns the sculpted piece into something that can be painted and keeps score of how much of it is
 * covered. InitWith prepares paint surfaces, mask or outline, strips and spray, then hands the
 * first measurement to a coroutine. From there Update refreshes the shared progression value,
 * which the score, the progress bar and the automatic move to the next step are computed from.
 * Strip choices arrive in OnSelected, which switches between spray and tool and may call
 * RemoveMask to open the whole piece. Reset brings back the masked state on the same surfaces,
 * while OnDisable destroys the visual mask and its material copies.
 */
#include "steps/decorating/PaintingStep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"
#include "game/input/SphericalDrag.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ToolItem.h"
#include "steps/decorating/BrushSelector.h"
#include "steps/decorating/DragPaint.h"
#include "steps/decorating/GlitterRoot.h"
#include "steps/decorating/HitPaintBrush.h"
#include "steps/decorating/PaintProgression.h"
#include "steps/decorating/PaintUIGlitterControl.h"
#include "steps/sculpting/core/SculptableMesh.h"

using Game::GameManager;
using Game::Level;

namespace {
// The free-painting button is offered from a given level on.
bool FreePaintingLevel() {
    // Without a game manager the answer is false. With MinLevelToRemoveMask at 5, level 4 gives
    // false and level 5 gives true.
    return GameManager::inst && GameManager::inst->GetCurrentLevel() >= PaintingStep::MinLevelToRemoveMask;
}
}  // namespace

using engine::GameObject;

// Subscribes the plain and the glitter strip to the same OnSelected handler, so a choice in either
// one goes through the same tool, mask and rotation logic. The tokens are stored in the step
// rather than dropped.
void PaintingStep::Awake() {
    BrushSelector* selector = brushSelector.Get();
    if (!selector) return;
    for (ItemsFiller* strip : {selector->selector.Get(), selector->selector_Glitter.Get()})
        if (strip) stripTokens.push_back(strip->OnSelected.Add(this, &PaintingStep::OnSelected));
}

// Looks the mask up again through the level member at call time, so RestorePaintMask does not
// depend on a pointer saved by InitWith. The result is null when there is no level or no Head
// part.
engine::Texture* PaintingStep::PartMask() const {
    Level* lvl = level.Get();
    Level::PartInfo* part = lvl ? lvl->GetPart(Game::BodyPart::Head) : nullptr;
    return part ? part->paintMask.Get() : nullptr;
}

// Prepares the step for one level. The base call comes first because helpers used further down,
// such as MakeGlitterRoot and FinishInitCR, read the root member, which this method does not set
// itself. Level, part and spray may each be missing; the code then falls back to defaults or skips
// that piece of setup.
void PaintingStep::InitWith(Level* lvl, const Level::Override* over, GameObject* r) {
    Step::InitWith(lvl, over, r);
    Level::PartInfo* part = lvl ? lvl->GetPart(Game::BodyPart::Head) : nullptr;
    engine::Texture* mask = part ? part->paintMask.Get() : nullptr;
    // Works on a copy, because BlitThroughMask writes a mask texture into it and that must not end
    // up in the shared material.
    if (engine::Material* m = visualMaskBlitMaterial.Get())
        visualMaskBlitMaterialInstance = std::make_shared<engine::Material>(*m);
    DragPaint* spray = brush.Get();
    // Saved here because RemoveMask overwrites the spray's loading time and Reset has to put the
    // first value back.
    if (spray) defaultBrushLoadingTime = spray->loadingTime;
    if (HitPaintBrush* tool = hitPaintBrush.Get()) tool->GetGameObject()->SetActive(false);
    canAutoNext = false;
    BrushSelector* selector = brushSelector.Get();
    if (selector) selector->showMaskOnSelection = true;
    lastProgressRecomputeTime = 0.f;
    progression = 0.f;
    measuredOnce = false;

    // The painters aim at the piece as it was sculpted, not at the lump it started as.
    if (r)
        for (engine::MeshCollider* c : r->GetComponentsInChildren<engine::MeshCollider>())
            c->RefreshMesh();
    paintableMaterials =
        MakePaintable(lvl ? lvl->paintableTags : std::vector<std::string>{}, mask, m_paintGlitter.Get());
    if (selector) selector->globalBrushRadiusScale = lvl ? lvl->paintBrushScale : 1.f;
    // Collected after MakePaintable has run, so any paint components it adds to the hierarchy are
    // in the list too. ShowOutline, BlitThroughMask and Complete all walk this list.
    paintables.clear();
    if (r)
        for (engine::PaintableTexture* p : r->GetComponentsInChildren<engine::PaintableTexture>())
            paintables.emplace_back(p);
    MakeGlitterRoot();
    shownOutline = false;

    // These go to the spray in both modes; in mask mode the renderer of the visual mask is
    // appended first, which is why the assignment waits until inside the branches.
    std::vector<engine::Ref<engine::Renderer>> maskRenderers;
    for (const auto& p : paintables)
        if (p) maskRenderers.emplace_back(p->GetComponentInChildren<engine::Renderer>());
    // With the visual mask on, the button starts hidden, the spray's mask blink is stopped and the
    // selector does not show the mask on selection. Otherwise the outline pulse does the pointing
    // out, and the button depends on the level alone.
    if (UseVisualMask) {
        SetRemoveMaskVisible(false);
        if (spray) spray->blinkMaskSpeed = 0.f;
        showMaskOnSelection = false;
        if (selector) selector->showMaskOnSelection = false;
        SculptableMesh* sculpt = nullptr;
        if (r)
            for (SculptableMesh* s : r->GetComponentsInChildren<SculptableMesh>(true))
                if (s->GetComponent<engine::PaintableTexture>()) {
                    // The first sculpted mesh that is also a paint surface provides the shape for
                    // the mask; any later ones are ignored.
                    sculpt = s;
                    break;
                }
        if (sculpt && part) {
            if (engine::Renderer* maskRenderer = CreateVisualMask(part, sculpt))
                maskRenderers.emplace_back(maskRenderer);
            AnimateVisualMask(true);
        }
        if (spray) spray->maskRenderers = maskRenderers;
    } else {
        SetRemoveMaskVisible(FreePaintingLevel());
        if (filler) filler->GetGameObject()->SetActive(true);
        if (engine::ui::Text* t = removeMaskText.Get(); t && !noMaskRemoveMaskText.empty())
            t->SetText(noMaskRemoveMaskText);
        // Has to be set before ShowOutline, which turns it back to false as soon as one material
        // can pulse, and be copied to the selector after it. In another order the selector would
        // get the wrong value.
        showMaskOnSelection = true;
        if (spray) spray->maskRenderers = maskRenderers;
        ShowOutline();
        if (selector) selector->showMaskOnSelection = showMaskOnSelection;
    }
    FillStrips();
    StartCoroutine(FinishInitCR());
    OnEnabled.Invoke();
}

// Gives the piece an empty glitter container, both at init and on Reset, so glitter from an
// earlier round goes away with the old object. Does nothing without a root.
void PaintingStep::MakeGlitterRoot() {
    GameObject* r = root.Get();
    if (!r) return;
    // Destroyed at once rather than later, so there are not two children called "Glitter" when the
    // new one is created.
    if (engine::Transform* old = r->GetTransform()->Find("Glitter"))
        engine::DestroyImmediate(old->GetGameObject());
    GameObject* g = GameObject::Create("Glitter", r->GetTransform());
    g->AddComponent<GlitterRoot>();
    glitterRoot = g;
    if (DragPaint* spray = brush.Get()) {
        // The transform is handed over before SetupGlitterRoot, so the spray already points at the
        // new container and not at the destroyed one.
        spray->glitterRoot = g->GetTransform();
        spray->SetupGlitterRoot();
    }
}

// Pulses the outline of the paint surfaces whose material has the outline property and leaves it
// lit at the end. If no material has it, shownOutline stays false and showMaskOnSelection keeps
// its value, so showing the mask on selection remains as the hint.
void PaintingStep::ShowOutline() {
    for (const auto& ref : paintables) {
        engine::PaintableTexture* p = ref.Get();
        engine::Renderer* rend = p ? p->GetComponent<engine::Renderer>() : nullptr;
        engine::Material* m = rend ? rend->GetSharedMaterial() : nullptr;
        if (!m || !m->HasProperty(showOutlineMatProperty)) continue;
        engine::Ref<engine::Material> mat(m);
        const std::string prop = showOutlineMatProperty;
        // The closures hold a checked reference and their own copy of the property name, because
        // they run long after this loop has finished and the material may be gone by then.
        auto get = [mat, prop] { return mat ? mat->GetFloat(prop) : 0.f; };
        auto set = [mat, prop](float v) {
            if (mat) mat->SetFloat(prop, v);
        };
        // Five equal legs: with a duration of 0.5 each takes 0.1 seconds, running to -0.54, 0,
        // -0.54, 0 and -0.54. The odd number of legs is what leaves the outline showing; Complete
        // fades it out later.
        const float leg = showOutlineDuration / 5.f;
        engine::Sequence seq = engine::Sequence::Create();
        for (float v : {showOutlineValue, 0.f, showOutlineValue, 0.f, showOutlineValue})
            seq.Append(engine::Tween::To(get, set, v, leg));
        seq.SetTarget(GetTransform());
        showMaskOnSelection = false;
        shownOutline = true;
    }
}

void PaintingStep::SetRemoveMaskVisible(bool visible) {
    if (GameObject* b = removeMask.Get()) b->SetActive(visible);
}

// Spreads the costly part of the setup over later frames: first one coverage measurement, delayed
// in mask mode, then the collider refresh. With no progressions there is no delay and no
// measurement.
engine::Coroutine PaintingStep::FinishInitCR() {
    if (!paintProgressions.empty()) {
        if (UseVisualMask) co_await engine::WaitForSeconds(precacheProgressionDelay);
        // Stored as measured, without the rounding up that UpdateProgress does: 0.93 stays 0.93
        // here, while UpdateProgress turns it into 1 at a completionRatio of 0.9.
        progression = MeasureCoverage();
        lastProgressRecomputeTime = engine::Time::GetTime();
    }
    // Colliders are refreshed one per frame so the painters hit the piece as it is now.
    std::vector<engine::Ref<engine::MeshCollider>> colliders;
    // Colliders that are disabled at this point are left out, otherwise the loop below would
    // switch them on.
    if (GameObject* r = root.Get())
        for (engine::MeshCollider* c : r->GetComponentsInChildren<engine::MeshCollider>())
            if (c->IsEnabled()) colliders.emplace_back(c);
    for (auto& c : colliders) {
        // Checked again on both sides of the wait, since objects can be destroyed while the
        // coroutine is suspended.
        if (!c) continue;
        c->SetEnabled(false);
        co_await nullptr;
        if (c) c->SetEnabled(true);
    }
}

// Returns painted vertices over paintable vertices, in the range 0 to 1. A part with 300 vertices
// at 0.5 and one with 100 at 1.0 give 150 + 100 = 250 of 400, so 0.625, where a plain average
// would give 0.75. With nothing to count the result is 0, which also avoids dividing by zero. It
// recomputes each part in full, so callers should space out their calls.
float PaintingStep::MeasureCoverage() {
    // Every measured part counts, weighted by its paintable vertices.
    int64_t painted = 0, total = 0;
    for (const auto& ref : paintProgressions) {
        PaintProgression* p = ref.Get();
        if (!p) continue;
        const float f = p->ComputeProgressSUPERMEGASLOW();
        painted += static_cast<int64_t>(std::lround(f * static_cast<float>(p->numPaintableVertices)));
        total += p->numPaintableVertices;
    }
    return total > 0 ? std::clamp(static_cast<float>(painted) / static_cast<float>(total), 0.f, 1.f) : 0.f;
}

void PaintingStep::Update() {
    // With nothing to measure, progression stays at the 0 set by InitWith or Reset, and
    // canAutoNext stays false.
    if (!paintProgressions.empty()) UpdateProgress();
}

void PaintingStep::UpdateProgress() {
    const float now = engine::Time::GetTime();
    const bool lifted = Pointer::Up();
    const bool held = Pointer::Held();
    const bool due = lifted || (held && now - lastProgressRecomputeTime >= recomputeProgressWait);
    if (due) {
        // This leaves the whole method, so the selector and the auto-next state are not updated
        // either. The timer is not moved, so a pointer that stays held is measured as soon as it
        // is off the UI.
        if (GameUIUtils::HitsUI(Pointer::Position())) return;
        const float coverage = MeasureCoverage();
        // Reaching completionRatio counts as fully painted, so the player need not find the last
        // specks: at 0.9, a coverage of 0.92 becomes 1 and 0.89 stays 0.89.
        progression = coverage >= completionRatio ? 1.f : coverage;
        lastProgressRecomputeTime = now;
    } else if (!held) {
        // Moves the timer along while the pointer is idle, so a new press waits the full interval
        // before it is measured instead of triggering one at once.
        lastProgressRecomputeTime = now;
    }
    if (BrushSelector* s = brushSelector.Get())
        s->showMaskOnSelection = showMaskOnSelection && progression < 1.f;
    // An autoNextRatio of 1 or more turns this off. A release restarts the delay and a held
    // pointer blocks it, so with a delay of 2 a release at 20 seconds allows the move from 22
    // seconds on.
    if (autoNextRatio < 1.f && progression >= autoNextRatio) {
        canAutoNext = false;
        if (lifted) finishedTime = now;
        if (!held) canAutoNext = now - finishedTime >= finishedTimeAutoNextDelay;
    }
}

std::string PaintingStep::GetLocation() {
    return GameManager::isClayLevel ? "clayStepEndSpray" : "stepEndSpray";
}

// Rescales raw coverage so that the bar is full at completionRatio: with 0.9, a raw 0.45 shows as
// 0.5. A ratio of 0 or less reports 1 and avoids the division.
float PaintingStep::GetProgression() {
    return completionRatio > 0.f ? std::clamp(progression / completionRatio, 0.f, 1.f) : 1.f;
}

// Uses raw progression, not the rescaled value, so 0.45 scores 45 although the bar shows 0.5. A
// step that was not enabled gives -1, which keeps it apart from a real score of 0. The small
// subtraction absorbs float noise before rounding up: 50.00001 gives 50, while 50.1 still gives
// 51.
int PaintingStep::GetScore() {
    if (!wasEnabled) return -1;
    return static_cast<int>(std::ceil(100.f * progression - 1e-4f));
}

void PaintingStep::DisableUI() {
    if (ItemsFiller* f = filler.Get()) f->SetEnabled(false);
    if (ItemsFiller* f = filler_Glitter.Get()) f->SetEnabled(false);
}

// Holds the step back while the visual mask is shown and something still animates, be it a tween
// targeting the step or the mask itself. Without an active mask it answers true straight away and
// no tween is looked at.
bool PaintingStep::CanGoToNextStepNow() {
    GameObject* mask = visualMaskGo.Get();
    if (!mask || !mask->IsActiveSelf()) return true;
    if (engine::Tweens::IsTweening(GetTransform())) return false;
    return !(UseVisualMask && engine::Tweens::IsTweening(mask->GetTransform()));
}

// Reacts to both strips. No widget hides the tool, a tool item brings it out, and a brush item
// puts it away; another kind of item leaves tool and mask alone. The rotation part at the end runs
// in each of these cases.
void PaintingStep::OnSelected(bool /*userSelection*/, bool fromDrag, ItemWidget* widget) {
    HitPaintBrush* tool = hitPaintBrush.Get();
    Item* item = widget ? widget->GetItem() : nullptr;
    GameObject* mask = visualMaskGo.Get();
    const bool maskShows = mask && mask->IsActiveSelf();
    if (!widget) {
        if (tool) tool->GetGameObject()->SetActive(false);
    } else if (auto* toolItem = dynamic_cast<ToolItem*>(item)) {
        // Until the tool has been initialised, which SetupNormalSurface does once a paint surface
        // with the right tag is found, picking a tool item changes neither the tool nor the mask.
        if (tool && tool->isInitialized()) {
            tool->GetGameObject()->SetActive(true);
            tool->SelectTool(tool->FindTool(toolItem->GetShortName()), false);
            tool->BounceTool(0.f);
            if (fromDrag)
                if (SphericalDrag* d = tool->GetSphericalDrag()) d->ValidateDrag();
            if (maskShows) RemoveMask();
        }
    } else if (auto* brushItem = dynamic_cast<BrushItem*>(item)) {
        if (tool) {
            tool->GetGameObject()->SetActive(false);
            // The piece turns with the tool's drag; with the spray in hand it faces the camera again.
            if (SphericalDrag* d = tool->GetSphericalDrag()) d->position = engine::Vec2(0.f);
        }
        // Plain colours are painted with the mask in place; glitter takes it off first.
        if (brushItem->glitter != Glitter::None && maskShows) RemoveMask();
    }
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        DragPaint* spray = brush.Get();
        // A choice made by dragging confirms the rotation drag, provided the spray is active. A
        // choice made without dragging turns the piece back instead.
        if (fromDrag) {
            if (spray && spray->GetGameObject()->IsActiveSelf()) rod->ValidateDrag();
        } else {
            rod->Reset(false);
        }
    }
}

// Switches to free painting: the brush returns to its unscaled radius, the materials get the free
// mask, the visual mask leaves and the spray takes the free painting load time. Reset undoes these
// changes. It is also registered for reflection, so it can be called by name.
void PaintingStep::RemoveMask() {
    if (BrushSelector* s = brushSelector.Get()) {
        // The scale is set before RefreshBrush, so that the refresh works with the new value.
        s->globalBrushRadiusScale = 1.f;
        s->RefreshBrush();
    }
    for (engine::Material* m : paintableMaterials) {
        if (!m || !m->HasProperty(matPaintMaskSlot)) continue;
        // Must run before the texture swap below, because BlitThroughMask reads the old mask from
        // this very slot. After the swap it would filter the paint through the free mask instead.
        if (visualMaskBlitMaterialInstance && m->HasProperty(matPaintSlot)) BlitThroughMask(m);
        m->SetTexture(matPaintMaskSlot, freePaintMask.Get());
    }
    if (UseVisualMask) AnimateVisualMask(false);
    if (DragPaint* spray = brush.Get()) spray->loadingTime = freePaintLoadingTime;
    OnFreePainting.Invoke();
}

// Bakes the current mask into the paint, so that what the old mask held back does not appear once
// a wider one is set. The caller makes sure that the blit material copy exists.
void PaintingStep::BlitThroughMask(engine::Material* m) {
    engine::Texture* paint = m->GetTexture(matPaintSlot);
    if (!paint) return;
    visualMaskBlitMaterialInstance->SetTexture(visualMaskBlitSlot, m->GetTexture(matPaintMaskSlot));
    // A texture cannot be read and written by one pass: go through a temporary, then refill the paint
    // through its painter so coverage follows.
    engine::Texture2D temp(paint->GetWidth(), paint->GetHeight());
    // If the blit fails, the paint keeps its pixels; the caller still goes on to swap the mask.
    if (!engine::Graphics::Blit(paint, &temp, visualMaskBlitMaterialInstance.get())) return;
    for (const auto& ref : paintables) {
        engine::PaintableTexture* p = ref.Get();
        // The painter is found by comparing texture pointers, since a material does not know which
        // component paints it.
        if (p && p->GetTexture() == paint) {
            p->Clear(&temp, engine::Color(1, 1, 1, 1));
            return;
        }
    }
    // Fallback for a texture that no listed painter owns. A texture of another type is left as it
    // was.
    if (auto* t2d = dynamic_cast<engine::Texture2D*>(paint)) {
        t2d->SetPixels32(temp.GetPixels32());
        t2d->Apply();
    }
}

// Called with true once the mask has arrived and false once it has left. The button is shown after
// an arrival on a level that offers it, and hidden in the other cases.
void PaintingStep::MaskFinishedAnimation(bool showing) {
    // The flag matters because Reset flies the mask in again; without it a second arrival would
    // add another paint component to the same object.
    if (showing && !meshSetupForNormalPainting) SetupNormalSurface();
    SetRemoveMaskVisible(showing && FreePaintingLevel());
    if (UseVisualMask) OnVisualMask.Invoke(showing);
}

// Adds a second paint surface, for the normal map, to the first paintable object with the matching
// tag, and gives its collider to the tool. The flag is raised before the search, so a search
// without a match is not repeated.
void PaintingStep::SetupNormalSurface() {
    meshSetupForNormalPainting = true;
    GameObject* r = root.Get();
    if (!r) return;
    for (engine::PaintableTexture* p : r->GetComponentsInChildren<engine::PaintableTexture>(true)) {
        GameObject* go = p->GetGameObject();
        if (!go->CompareTag(normalPaintableTag)) continue;
        auto* normal = go->AddComponent<engine::PaintableTexture>();
        // The settings are filled in before Activate, and activateOnStart is off so that the
        // explicit call is the one that starts the surface. It gets its own group number, 10 by
        // default, separate from the colour painters.
        normal->normalMapConversion = true;
        normal->width = normalWidth;
        normal->height = normalHeight;
        normal->slotIndex = 0;
        normal->propertyName = normalSlot;
        normal->group = normalGroupIndex;
        normal->color = engine::Color(0.5f, 0.5f, 0.5f, 1.f);
        normal->activateOnStart = false;
        normal->Activate();
        normal->texture = nullptr;
        normal->Clear();
        SetupMeshForNormalPainting(go, seeNormalMapVertexColor);
        auto* collider = go->GetComponent<engine::MeshCollider>();
        // The tool needs a collider to hit, so one is added when missing and takes its shape from
        // the mesh filter, if there is one.
        if (!collider) {
            collider = go->AddComponent<engine::MeshCollider>();
            if (auto* f = go->GetComponent<engine::MeshFilter>()) collider->SetSharedMesh(f->GetSharedMesh());
        }
        collider->SetEnabled(true);
        if (HitPaintBrush* tool = hitPaintBrush.Get()) {
            // Assigned before Init, so the tool has its surface when it starts up.
            tool->meshCollider = collider;
            tool->Init();
        }
        return;
    }
}

// Closes the step: clears the selection in the plain strip, sends away a mask that is still
// showing and fades out the outline. A mask that has already left is not animated a second time.
void PaintingStep::Complete() {
    Step::Complete();
    if (ItemsFiller* f = filler.Get()) f->Select(nullptr, false, false);
    if (UseVisualMask && visualMaskGo && visualMaskGo->IsActiveSelf()) AnimateVisualMask(false);
    if (shownOutline) {
        for (const auto& ref : paintables) {
            engine::Renderer* rend = ref ? ref->GetComponent<engine::Renderer>() : nullptr;
            engine::Material* m = rend ? rend->GetSharedMaterial() : nullptr;
            if (!m) continue;
            engine::Ref<engine::Material> mat(m);
            const std::string prop = showOutlineMatProperty;
            // Starts from the current value, so an outline still in mid-pulse fades from wherever
            // it is. Its target is the step's transform, the same one ShowOutline uses.
            engine::Tween::To([mat, prop] { return mat ? mat->GetFloat(prop) : 0.f; },
                              [mat, prop](float v) {
                                  if (mat) mat->SetFloat(prop, v);
                              },
                              0.f, hideOutlineDuration)
                .SetTarget(GetTransform());
        }
    }
    // The colours this level gave are kept for good once the piece is painted.
    engine::PlayerPrefs::Save();
}

// Reverses the mask swap of RemoveMask on the materials that have the slot. If the part has no
// mask, the slot is set to null.
void PaintingStep::RestorePaintMask() {
    engine::Texture* mask = PartMask();
    for (engine::Material* m : paintableMaterials)
        if (m && m->HasProperty(matPaintMaskSlot)) m->SetTexture(matPaintMaskSlot, mask);
}

// Starts the painting over without rebuilding surfaces or materials: it undoes RemoveMask, empties
// the paint and refills the strips. The reset callback comes last, so whoever listens finds the
// step already restored.
void PaintingStep::Reset() {
    MakeGlitterRoot();
    DragPaint* spray = brush.Get();
    if (spray) spray->loadingTime = defaultBrushLoadingTime;
    if (BrushSelector* s = brushSelector.Get()) {
        s->globalBrushRadiusScale = level ? level->paintBrushScale : 1.f;
        s->RefreshBrush();
    }
    progression = 0.f;
    if (HitPaintBrush* tool = hitPaintBrush.Get()) tool->Reset();
    if (BrushSelector* s = brushSelector.Get()) s->showMaskOnSelection = showMaskOnSelection;
    if (spray) spray->Clear();
    FillStrips();
    RestorePaintMask();
    // The normal surface is wiped and kept, because meshSetupForNormalPainting stays set and it
    // will not be created again. Surfaces that were not activated are skipped.
    if (GameObject* r = root.Get())
        for (engine::PaintableTexture* p : r->GetComponentsInChildren<engine::PaintableTexture>(true))
            if (p->normalMapConversion && p->IsActivated()) p->Clear();
    // Same rule as in InitWith: in mask mode the button waits for MaskFinishedAnimation.
    if (UseVisualMask)
        SetRemoveMaskVisible(false);
    else
        SetRemoveMaskVisible(FreePaintingLevel());
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->Reset(false);
    if (UseVisualMask && visualMaskGo) AnimateVisualMask(true);
    if (HitPaintBrush* tool = hitPaintBrush.Get()) tool->GetGameObject()->SetActive(false);
    CallResetCallback();
}

// Releases what InitWith made for the mask and puts back the global shadow distance. Once the blit
// copy is gone, RemoveMask skips the baking until InitWith makes a new one.
void PaintingStep::OnDisable() {
    Step::OnDisable();
    visualMaskBlitMaterialInstance.reset();
    if (UseVisualMask) {
        // The object goes before the material copies below are released, so its renderers are not
        // left with materials that no longer exist.
        if (GameObject* m = visualMaskGo.Get()) engine::DestroyImmediate(m);
        visualMaskGo = nullptr;
        visualMaskInstance.reset();
        visualMaskReverseInstance.reset();
        visualMaskShadowInstance.reset();
        // The saved distance starts at 0 and means something once it has been overridden; without
        // this check the 0 could be written to the global setting.
        if (shadowDistanceOverridden)
            engine::QualitySettings::SetShadowDistance(visualMaskDefaultShadowDistance);
        shadowDistanceOverridden = false;
    }
}

// Maps the "not found" index -1 to the largest int, so that an ascending sort puts such entries
// last. Other values pass through: 3 stays 3.
int PaintingStep::SortNotFoundAtTheEnd(int value) {
    return value == -1 ? std::numeric_limits<int>::max() : value;
}

// The names are string literals, separate from the C++ identifiers, so renaming a member leaves
// its registered name as it was. The static switches and events are not registered, and neither is
// the private runtime state.
ENGINE_TYPE(PaintingStep, "PaintingStep", Game::Step) {
    t.Field("filler", &PaintingStep::filler);
    t.Field("filler_Glitter", &PaintingStep::filler_Glitter);
    t.Field("paintUIGlitterControl", &PaintingStep::paintUIGlitterControl);
    t.Field("additionalItems", &PaintingStep::additionalItems);
    t.Field("brush", &PaintingStep::brush);
    t.Field("hitPaintBrush", &PaintingStep::hitPaintBrush);
    t.Field("fillWithLockedBrushes", &PaintingStep::fillWithLockedBrushes);
    t.Field("brushSelector", &PaintingStep::brushSelector);
    t.Field("matPaintSlot", &PaintingStep::matPaintSlot);
    t.Field("matPaintMaskSlot", &PaintingStep::matPaintMaskSlot);
    t.Field("paintableTextureWidth", &PaintingStep::paintableTextureWidth);
    t.Field("paintableTextureHeight", &PaintingStep::paintableTextureHeight);
    t.Field("defaultPaintableTextureColor", &PaintingStep::defaultPaintableTextureColor);
    t.Field("completionRatio", &PaintingStep::completionRatio);
    t.Field("autoNextRatio", &PaintingStep::autoNextRatio);
    t.Field("recomputeProgressWait", &PaintingStep::recomputeProgressWait);
    t.Field("normalPaintableTag", &PaintingStep::normalPaintableTag);
    t.Field("normalGroupIndex", &PaintingStep::normalGroupIndex);
    t.Field("normalWidth", &PaintingStep::normalWidth);
    t.Field("normalHeight", &PaintingStep::normalHeight);
    t.Field("seeNormalMapVertexColor", &PaintingStep::seeNormalMapVertexColor);
    t.Field("normalSlot", &PaintingStep::normalSlot);
    t.Field("visualMaskBlitMaterial", &PaintingStep::visualMaskBlitMaterial);
    t.Field("visualMaskBlitSlot", &PaintingStep::visualMaskBlitSlot);
    t.Field("freePaintLoadingTime", &PaintingStep::freePaintLoadingTime);
    t.Field("freePaintMask", &PaintingStep::freePaintMask);
    t.Field("showOutlineMatProperty", &PaintingStep::showOutlineMatProperty);
    t.Field("showOutlineValue", &PaintingStep::showOutlineValue);
    t.Field("showOutlineDuration", &PaintingStep::showOutlineDuration);
    t.Field("hideOutlineDuration", &PaintingStep::hideOutlineDuration);
    t.Field("finishedTimeAutoNextDelay", &PaintingStep::finishedTimeAutoNextDelay);
    t.Field("precacheProgressionDelay", &PaintingStep::precacheProgressionDelay);
    t.Field("removeMask", &PaintingStep::removeMask);
    t.Field("removeMaskText", &PaintingStep::removeMaskText);
    t.Field("noMaskRemoveMaskText", &PaintingStep::noMaskRemoveMaskText);
    t.Field("m_paintGlitter", &PaintingStep::m_paintGlitter);
    t.Field("visualMaskOffset", &PaintingStep::visualMaskOffset);
    t.Field("visualMaskCutPlaneOffset", &PaintingStep::visualMaskCutPlaneOffset);
    t.Field("visualMaskInflate", &PaintingStep::visualMaskInflate);
    t.Field("visualMask", &PaintingStep::visualMask);
    t.Field("visualMaskReverse", &PaintingStep::visualMaskReverse);
    t.Field("visualMaskShadow", &PaintingStep::visualMaskShadow);
    t.Field("visualMaskPaintSlot", &PaintingStep::visualMaskPaintSlot);
    t.Field("visualMaskColorSlot", &PaintingStep::visualMaskColorSlot);
    t.Field("visualMaskCutoffSlot", &PaintingStep::visualMaskCutoffSlot);
    t.Field("visualMaskShadowSlot", &PaintingStep::visualMaskShadowSlot);
    t.Field("visualMaskOverrideShadowDistance", &PaintingStep::visualMaskOverrideShadowDistance);
    t.Field("visualMaskPivotOffset", &PaintingStep::visualMaskPivotOffset);
    t.Field("visualMaskComingDelay", &PaintingStep::visualMaskComingDelay);
    t.Field("visualMaskComingOffset", &PaintingStep::visualMaskComingOffset);
    t.Field("visualMaskComingDuration", &PaintingStep::visualMaskComingDuration);
    t.Field("visualMaskComingEase", &PaintingStep::visualMaskComingEase);
    t.Field("visualMaskComingRotationDelay", &PaintingStep::visualMaskComingRotationDelay);
    t.Field("visualMaskComingRotationDuration", &PaintingStep::visualMaskComingRotationDuration);
    t.Field("visualMaskComingRotationEase", &PaintingStep::visualMaskComingRotationEase);
    t.Field("visualMaskComingRotationOffset", &PaintingStep::visualMaskComingRotationOffset);
    t.Field("visualMaskLeavingDelay", &PaintingStep::visualMaskLeavingDelay);
    t.Field("visualMaskLeavingOffset", &PaintingStep::visualMaskLeavingOffset);
    t.Field("visualMaskLeavingDuration", &PaintingStep::visualMaskLeavingDuration);
    t.Field("visualMaskLeavingEase", &PaintingStep::visualMaskLeavingEase);
    t.Field("visualMaskLeavingMoveDelay", &PaintingStep::visualMaskLeavingMoveDelay);
    t.Field("visualMaskLeavingRotationDuration", &PaintingStep::visualMaskLeavingRotationDuration);
    t.Field("visualMaskLeavingRotationEase", &PaintingStep::visualMaskLeavingRotationEase);
    t.Field("visualMaskLeavingRotationOffset", &PaintingStep::visualMaskLeavingRotationOffset);
    t.Field("visualMaskLeavingAdditionalDuration", &PaintingStep::visualMaskLeavingAdditionalDuration);
    t.Method("RemoveMask", &PaintingStep::RemoveMask);
}
