/*
 * Eases the camera's field of view when a brush zone starts or ends. The brush events are static,
 * so the component reacts to whichever brush raises them, from Awake until OnDestroy. Both
 * handlers check the remote switch and the component's own state, then go through TweenTo.
 */
#include "steps/sculpting/core/SculptCameraZoom.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"

namespace Game {

bool& SculptCameraZoom::Enabled = SculptRemoteTuning::SculptZoomEnabled;

void SculptCameraZoom::Awake() {
    cam = GetComponent<engine::Camera>();
    // Read before any zoom, as this is the value the handlers return to.
    if (engine::Camera* c = cam.Get()) defaultFov = c->GetFieldOfView();
    activatedToken = SculptableBrush::OnZoneActivated.Add(this, &SculptCameraZoom::OnZoneActivated);
    finishedToken = SculptableBrush::OnZoneFinished.Add(this, &SculptCameraZoom::OnZoneFinished);
}

void SculptCameraZoom::OnDestroy() {
    SculptableBrush::OnZoneActivated.Remove(activatedToken);
    SculptableBrush::OnZoneFinished.Remove(finishedToken);
}

void SculptCameraZoom::OnDisable() {
    // Finishes a running zoom, so the camera is not left at a value halfway.
    if (engine::Camera* c = cam.Get()) engine::Tweens::Complete(c);
}

void SculptCameraZoom::TweenTo(float fov) {
    engine::Camera* c = cam.Get();
    if (!c) return;
    // The tween holds a Ref, so a camera destroyed midway reads as 0 and is not written.
    engine::Ref<engine::Camera> ref(c);
    engine::Tween::To([ref] { return ref.Get() ? ref->GetFieldOfView() : 0.f; },
                      [ref](float v) {
                          if (ref.Get()) ref->SetFieldOfView(v);
                      },
                      fov, fovChangeDuration)
        .SetEase(fovChangeEase)
        .SetTarget(c);
}

void SculptCameraZoom::OnZoneActivated(SculptableBrush::SculptZone* zone) {
    if (!Enabled || !IsEnabled()) return;
    // A null zone means the brush let go of its zone.
    TweenTo(zone ? sculptingFov : defaultFov);
}

void SculptCameraZoom::OnZoneFinished(SculptableBrush::SculptZone*) {
    if (!Enabled || !IsEnabled()) return;
    TweenTo(defaultFov);
}

}  // namespace Game

ENGINE_TYPE(Game::SculptCameraZoom, "Game.SculptCameraZoom", engine::Component) {
    t.Field("sculptingFov", &Game::SculptCameraZoom::sculptingFov);
    t.Field("fovChangeDuration", &Game::SculptCameraZoom::fovChangeDuration);
    t.Field("fovChangeEase", &Game::SculptCameraZoom::fovChangeEase);
}
