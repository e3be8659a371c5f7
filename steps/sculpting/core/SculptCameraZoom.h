/*
 * Joins the camera on its own object to SculptableBrush's static zone events: an activated zone
 * eases the view to sculptingFov, a released or finished one back to the stored default. Both
 * handlers share TweenTo.
 */
#pragma once
// Narrows the game camera's field of view while a sculpt zone is active.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "steps/sculpting/core/SculptableBrush.h"

namespace engine {
class Camera;
}

namespace Game {

class SculptCameraZoom : public engine::Component {
public:
    float sculptingFov = 60.f;
    float fovChangeDuration = 0.2f;
    engine::Ease fovChangeEase = engine::Ease::OutQuad;
    static bool& Enabled;  // remote "sculptzoom"

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnZoneActivated(SculptableBrush::SculptZone* zone);
    void OnZoneFinished(SculptableBrush::SculptZone* zone);
    float GetDefaultFov() const { return defaultFov; }

private:
    void TweenTo(float fov);
    // Stays at 60 if Awake finds no camera.
    float defaultFov = 60.f;
    engine::Ref<engine::Camera> cam;
    engine::EventToken activatedToken = 0, finishedToken = 0;
};

}  // namespace Game
