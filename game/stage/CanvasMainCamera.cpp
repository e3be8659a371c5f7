/*
 * Checks each frame, after the regular updates, that the canvas on this object has an active world
 * camera. If it has none, the main camera is assigned, and without a main camera the canvas is
 * drawn as an overlay.
 */
#include "game/stage/CanvasMainCamera.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

using engine::Vec3;

void CanvasMainCamera::Awake() {
    canvas = GetComponent<engine::ui::Canvas>();
}

void CanvasMainCamera::LateUpdate() {
    engine::ui::Canvas* c = canvas.Get();
    if (!c) return;
    engine::Camera* wc = c->GetWorldCamera();
    // A working camera is left alone, so the mode and distance below are set only when a camera is
    // assigned.
    if (wc && wc->IsActiveAndEnabled()) return;
    engine::Camera* main = engine::Camera::Main();
    if (!main) {
        c->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
        return;
    }
    c->SetWorldCamera(main);
    // This canvas takes the camera but keeps its own render mode and plane distance.
    if (GetGameObject()->GetName() == "CongratsUI") return;
    c->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    // At the default of -1 the plane sits just beyond the near clip plane: a near plane of 0.3
    // gives 0.31.
    c->SetPlaneDistance(planeDistance <= -1.f ? main->GetNearClipPlane() + 0.01f : planeDistance);
}

ENGINE_TYPE(CanvasMainCamera, "CanvasMainCamera", engine::Component) {
    t.Field("planeDistance", &CanvasMainCamera::planeDistance);
}
