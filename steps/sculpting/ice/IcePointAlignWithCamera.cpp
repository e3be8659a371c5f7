/*
 * Copies the camera's position onto its own object in each Update and leaves the rotation alone;
 * while no camera is set, the object stays where it is.
 */
#include "steps/sculpting/ice/IcePointAlignWithCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "steps/sculpting/ice/IceLayers.h"

using engine::Vec3;

void IcePointAlignWithCamera::Update() {
    if (engine::Transform* c = m_camera.Get()) GetTransform()->SetPosition(c->GetPosition());
}

ENGINE_TYPE(IcePointAlignWithCamera, "IcePointAlignWithCamera", engine::Component) {
    t.Field("m_camera", &IcePointAlignWithCamera::m_camera);
}
