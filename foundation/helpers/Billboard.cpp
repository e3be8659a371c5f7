/*
 * Turns its object to the camera's viewing direction when it is enabled and again in late update.
 * Awake stores the authored scale and the offset rotation, and Refresh uses both, so Awake has to
 * come first.
 */
#include "foundation/helpers/Billboard.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace Brae::Entities {

void Billboard::Awake() {
    initialScale = GetTransform()->GetLocalScale();
    rotationOffsetQuat = engine::Quaternion::Euler(rotationOffset);
}

void Billboard::Refresh() {
    if (!cam) cam = engine::Camera::Main();
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    engine::Transform* t = GetTransform();
    const engine::Vec3 forward = camera->GetTransform()->Forward();
    // Multiplied on the right, so the offset turns about the object's own axes after it has been
    // aligned with the camera.
    t->SetRotation(engine::Quaternion::LookRotation(forward, engine::Vec3(0, 1, 0)) * rotationOffsetQuat);
    if (NeutralizeScale) {
        engine::Transform* parent = t->GetParent();
        // Divides per component: an initial scale of 1 under a parent scaled by 2 gives 0.5, so
        // the world size stays 1.
        t->SetLocalScale(parent ? FieldDiv(initialScale, parent->GetLossyScale()) : initialScale);
    }
}

}  // namespace Brae::Entities

ENGINE_TYPE(Brae::Entities::Billboard, "Brae.Entities.Billboard", engine::Component) {
    t.Field("rotationOffset", &Brae::Entities::Billboard::rotationOffset);
    t.Field("MinScreenSize", &Brae::Entities::Billboard::MinScreenSize);
    t.Field("NeutralizeScale", &Brae::Entities::Billboard::NeutralizeScale);
    t.Field("cam", &Brae::Entities::Billboard::cam);
}
