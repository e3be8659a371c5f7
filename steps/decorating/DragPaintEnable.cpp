/*
 * Mirrors the brush's painting reports onto two effect objects. Awake subscribes to the DragPaint
 * on the same object; each report then switches one effect with painting, and the other with
 * painting and the spray flag together.
 */
#include "steps/decorating/DragPaintEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "steps/decorating/DragPaint.h"

void DragPaintEnable::Awake() {
    DragPaint* brush = GetComponent<DragPaint>();
    if (!brush) return;
    brush->OnPaintingReal.Add(this, &DragPaintEnable::OnPaintingReal);
    engine::Ref<DragPaintEnable> self(this);
    // The brush keeps this callback, so the reference is tested on each call.
    brush->OnSprayChange = [self](bool v) {
        if (self) self->SetNeedSpray(v);
    };
}

void DragPaintEnable::OnEnable() {
    if (engine::GameObject* g = toEnableOnPaint.Get()) g->SetActive(false);
}

void DragPaintEnable::OnPaintingReal(bool painting) {
    // Acts only on a change, so repeated equal reports cost nothing.
    if (engine::GameObject* g = toEnableOnPaint.Get(); g && g->IsActiveSelf() != painting)
        g->SetActive(painting);
    const bool glitter = painting && needSpray;
    if (engine::GameObject* g = toEnableOnPaintGlitter.Get(); g && g->IsActiveSelf() != glitter)
        g->SetActive(glitter);
}

ENGINE_TYPE(DragPaintEnable, "DragPaintEnable", engine::Component) {
    t.Field("toEnableOnPaint", &DragPaintEnable::toEnableOnPaint);
    t.Field("toEnableOnPaintGlitter", &DragPaintEnable::toEnableOnPaintGlitter);
}
