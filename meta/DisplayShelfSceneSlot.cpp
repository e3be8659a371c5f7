/*
 * Shows one saved slot, the one whose slotIndex equals SlotIndex, on a renderer in the scene. The
 * renderer is off from Awake until Start draws the slot, and each change event for that slot draws
 * it again.
 */
#include "meta/DisplayShelfSceneSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "meta/DisplayShelfUtility.h"

void DisplayShelfSceneSlot::Awake() {
    if (engine::MeshRenderer* r = BoundsRenderer.Get()) {
        r->SetEnabled(false);
        r->GetMaterial();
    }
}

void DisplayShelfSceneSlot::Start() {
    UpdateView();
    DisplayShelfUtility::OnSlotDataChanged.Add(this, [this](DisplayShelfSlotData* d) {
        // Changes to other slots, and events without data, are ignored.
        if (d && d->slotIndex == SlotIndex) UpdateView();
    });
}

void DisplayShelfSceneSlot::OnDestroy() {
    DisplayShelfUtility::OnSlotDataChanged.RemoveAll(this);
}

void DisplayShelfSceneSlot::UpdateView() {
    engine::MeshRenderer* r = BoundsRenderer.Get();
    if (!r) return;
    DisplayShelfSlotData* d = DisplayShelfUtility::GetSlotData(SlotIndex);
    const bool shown = d && d->state() == SlotState::Occupied;
    // The picture is set before the renderer is switched on, so the previous piece's does not
    // show. A slot in another state keeps its old texture, unseen.
    if (shown)
        if (engine::Material* m = r->GetMaterial()) m->SetTexture("_MainTex", d->iconTexture());
    r->SetEnabled(shown);
}

ENGINE_TYPE(DisplayShelfSceneSlot, "DisplayShelfSceneSlot", engine::Component) {
    t.Field("SlotIndex", &DisplayShelfSceneSlot::SlotIndex);
    t.Field("BoundsRenderer", &DisplayShelfSceneSlot::BoundsRenderer);
}
