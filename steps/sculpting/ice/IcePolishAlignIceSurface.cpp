/*
 * Finds the ice with a ray along the origin's forward axis and moves its own object towards that
 * spot by a limited step, staying put on a miss.
 */
#include "steps/sculpting/ice/IcePolishAlignIceSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "steps/sculpting/ice/IceFrameStep.h"
#include "steps/sculpting/ice/IceLayers.h"

using engine::Vec3;

void IcePolishAlignIceSurface::LateUpdate() {
    engine::Transform* o = m_originTrans.Get();
    if (!o) return;
    const Vec3 f = o->Forward();
    engine::RaycastHit hit;
    // The ray starts one unit ahead and looks back, so it meets the side that faces forward, as
    // far as nine units behind the origin.
    if (!engine::Physics::Raycast(engine::Ray(o->GetPosition() + f, -f), hit, 10.f, IceLayers::BrokenMask()))
        return;
    engine::Transform* t = GetTransform();
    t->SetPosition(
        engine::Vector3::MoveTowards(t->GetPosition(), hit.point + f * 0.1f, IceFrameStep::Scaled(kMaxStep)));
}

ENGINE_TYPE(IcePolishAlignIceSurface, "IcePolishAlignIceSurface", engine::Component) {
    t.Field("m_originTrans", &IcePolishAlignIceSurface::m_originTrans);
}
