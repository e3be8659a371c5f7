/*
 * Holds the one selected sticker in static state, so strip items, the step and the handle share it
 * without knowing each other.
 */
#include "steps/decorating/StickerConfig.h"

#include "engine/core/GameObject.h"
#include "engine/paint/Decal.h"
#include "engine/render/Material.h"
#include "steps/decorating/StickerMark.h"

engine::DecalProjector* StickerConfig::CurSelectStick() {
    return m_curSelelct.Get();
}

// Selecting the same sticker again raises no event and takes no queue number. The selection and
// originalSize are set before the event, because listeners read both.
void StickerConfig::SetCurSelectStick(engine::DecalProjector* value) {
    if (value == m_curSelelct.Get()) return;
    m_curSelelct = value;
    if (value) {
        auto* mark = value->GetComponent<StickerMark>();
        originalSize = mark ? mark->originalSize : engine::Vec3(0.f);
        if (engine::Material* m = value->GetDecalMaterial()) m->SetRenderQueue(RenderQueue++);
    } else {
        originalSize = engine::Vec3(0.f);
    }
    if (OnSelectStickChange.HasSubscribers()) OnSelectStickChange.Invoke();
}

// Drops the subscribers first and raises no event, so listeners must subscribe again afterwards.
void StickerConfig::Reset() {
    OnSelectStickChange.Clear();
    m_curSelelct = nullptr;
    originalSize = engine::Vec3(0.f);
    HandleCount = 0;
    RenderQueue = 2009;
}
