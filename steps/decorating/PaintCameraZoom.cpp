/*
 * Tweens the camera's field of view between its starting value and paintingFov whenever DragPaint
 * reports that painting began or ended.
 */
#include "steps/decorating/PaintCameraZoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "steps/decorating/DragPaint.h"

void PaintCameraZoom::Awake() {
    cam = GetComponent<engine::Camera>();
    // Read once, before any zoom, so a later tween back returns to this value and not to a
    // half-zoomed one.
    if (engine::Camera* c = cam.Get()) defaultFov = c->GetFieldOfView();
    if (DragPaint* d = dragPaint.Get()) d->OnPainting.Add(this, &PaintCameraZoom::OnPainting);
}

void PaintCameraZoom::OnDisable() {
    // Finishes tweens that target the camera, which is why OnPainting tags them with SetTarget.
    if (engine::Camera* c = cam.Get()) engine::Tweens::Complete(c);
}

void PaintCameraZoom::OnPainting(bool painting) {
    engine::Camera* c = cam.Get();
    if (!c) return;
    // The tween's callbacks run later and may outlast the camera, so they hold a Ref and test it
    // on each use.
    engine::Ref<engine::Camera> ref(c);
    // A running change is not stopped: the newer one simply wins as it goes.
    engine::Tween::To([ref] { return ref ? ref->GetFieldOfView() : 0.f; },
                      [ref](float v) {
                          if (ref) ref->SetFieldOfView(v);
                      },
                      painting ? paintingFov : defaultFov, fovChangeDuration)
        .SetEase(fovChangeEase)
        .SetTarget(c);
}

ENGINE_TYPE(PaintCameraZoom, "PaintCameraZoom", engine::Component) {
    t.Field("dragPaint", &PaintCameraZoom::dragPaint);
    t.Field("paintingFov", &PaintCameraZoom::paintingFov);
    t.Field("fovChangeDuration", &PaintCameraZoom::fovChangeDuration);
    t.Field("fovChangeEase", &PaintCameraZoom::fovChangeEase);
}
