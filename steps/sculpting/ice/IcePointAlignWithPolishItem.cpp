/*
 * Places its object on the line from the camera to the sponge, m_distance away from the camera;
 * with either one unset it stays put.
 */
#include "steps/sculpting/ice/IcePointAlignWithPolishItem.h"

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

void IcePointAlignWithPolishItem::Update() {
    engine::Transform* c = m_camera.Get();
    engine::Transform* p = m_polishItem.Get();
    if (!c || !p) return;
    // Normalized so that just the direction counts: with the camera at the origin and the sponge
    // at (0, 0, 4), a distance of 1 gives (0, 0, 1).
    const Vec3 dir = engine::Vector3::Normalize(p->GetPosition() - c->GetPosition());
    GetTransform()->SetPosition(c->GetPosition() + dir * m_distance);
}

ENGINE_TYPE(IcePointAlignWithPolishItem, "IcePointAlignWithPolishItem", engine::Component) {
    t.Field("m_camera", &IcePointAlignWithPolishItem::m_camera);
    t.Field("m_polishItem", &IcePointAlignWithPolishItem::m_polishItem);
    t.Field("m_distance", &IcePointAlignWithPolishItem::m_distance);
}
