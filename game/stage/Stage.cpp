#include "game/stage/Stage.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

CameraSettings CameraSettings::Capture(engine::Camera* camera) {
    CameraSettings s;
    if (!camera) return s;
    s.position = camera->GetTransform()->GetPosition();
    s.rotation = camera->GetTransform()->GetRotation();
    s.fieldOfView = camera->GetFieldOfView();
    s.nearClip = camera->GetNearClipPlane();
    s.farClip = camera->GetFarClipPlane();
    return s;
}

CameraSettings CameraSettings::Lerp(const CameraSettings& a, const CameraSettings& b, float t) {
    CameraSettings s;
    s.position = engine::Vector3::Lerp(a.position, b.position, t);
    s.rotation = engine::Quaternion::Slerp(a.rotation, b.rotation, t);
    s.fieldOfView = engine::Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    s.nearClip = engine::Mathf::Lerp(a.nearClip, b.nearClip, t);
    s.farClip = engine::Mathf::Lerp(a.farClip, b.farClip, t);
    return s;
}

void CameraSettings::ApplyTo(engine::Camera* camera) const {
    if (!camera) return;
    camera->GetTransform()->SetPosition(position);
    camera->GetTransform()->SetRotation(rotation);
    camera->SetFieldOfView(fieldOfView);
    camera->SetNearClipPlane(nearClip);
    camera->SetFarClipPlane(farClip);
}

ENGINE_TYPE(Customers, "Customers", engine::Component) {}
ENGINE_TYPE(Portrait, "Portrait", engine::Component) {
    t.Field("notepad", &Portrait::notepad);
}
