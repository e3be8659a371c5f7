/*
 * Casts a ray from behind the chisel each frame and moves two markers to the ice it meets. Update
 * puts the aim marker on the hit point at once, while the tick marker follows in limited steps; on
 * a miss both stay where they were. Hiding the aim marker also calls HapticCheck on the step that
 * Start found above this object.
 */
#include "steps/sculpting/ice/IceChiselRayCast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceFrameStep.h"
#include "steps/sculpting/ice/IceLayers.h"

using engine::Vec3;

void IceChiselRayCast::Start() {
    m_sculptStep = GetComponentInParent<Game::IceBrokenSculptStep>();
}

void IceChiselRayCast::Update() {
    engine::Transform* t = GetTransform();
    // The origin steps back along last frame's aim, so the ray starts outside the block.
    const Vec3 origin = t->GetPosition() - m_rayDirection * kBehind;
    // The direction starts at zero, so in the first frame the origin is the chisel's own position.
    m_rayDirection = engine::Vector3::Normalize(t->Right());
    engine::RaycastHit hit;
    m_hasHit =
        engine::Physics::Raycast(engine::Ray(origin, m_rayDirection), hit, kReach, IceLayers::BrokenMask());
    if (!m_hasHit) return;
    if (engine::GameObject* s = m_sphere.Get()) s->GetTransform()->SetPosition(hit.point);
    if (engine::GameObject* tick = m_tickSphere.Get()) {
        engine::Transform* tt = tick->GetTransform();
        // With the default 0.05 the marker moves at most 0.05 in a frame of 1/60 s and 0.1 in one
        // of 1/30 s, so its speed is the same at both rates.
        tt->SetPosition(engine::Vector3::MoveTowards(tt->GetPosition(), hit.point,
                                                     IceFrameStep::Scaled(m_moveTowardsSpeed)));
    }
}

void IceChiselRayCast::ShowSphere() {
    if (engine::GameObject* s = m_sphere.Get()) s->SetActive(true);
}

void IceChiselRayCast::HideSphere() {
    if (engine::GameObject* s = m_sphere.Get()) s->SetActive(false);
    if (Game::IceBrokenSculptStep* step = m_sculptStep.Get()) step->HapticCheck();
}

ENGINE_TYPE(IceChiselRayCast, "IceChiselRayCast", engine::Component) {
    t.Field("m_sphere", &IceChiselRayCast::m_sphere);
    t.Field("m_tickSphere", &IceChiselRayCast::m_tickSphere);
    t.Field("m_moveTowardsSpeed", &IceChiselRayCast::m_moveTowardsSpeed);
    t.Method("ShowSphere", &IceChiselRayCast::ShowSphere);
    t.Method("HideSphere", &IceChiselRayCast::HideSphere);
}
