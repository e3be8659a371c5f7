/*
 * Mirrors the main camera's position, rotation and field of view onto the camera on this object,
 * in the late update so that it runs after ordinary updates.
 */
#include "game/stage/FollowMainCamera.h"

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

void FollowMainCamera::Awake() {
    cam = GetComponent<engine::Camera>();
}

void FollowMainCamera::LateUpdate() {
    // The cached main camera is looked up again only once it is gone or inactive.
    if (!mainCam.Get() || !mainCam->IsActiveAndEnabled()) mainCam = engine::Camera::Main();
    engine::Camera* m = mainCam.Get();
    engine::Camera* c = cam.Get();
    // When this camera is itself the main one there is nothing to copy.
    if (!m || !c || m == c) return;
    c->GetTransform()->SetPosition(m->GetTransform()->GetPosition());
    c->GetTransform()->SetRotation(m->GetTransform()->GetRotation());
    c->SetFieldOfView(m->GetFieldOfView());
}

ENGINE_TYPE(FollowMainCamera, "FollowMainCamera", engine::Component) {}
