/*
 * Holds a piece of ice in place until its welding points are gone. Awake gathers the points and
 * makes the body kinematic; FixedUpdate then polls CheckBreak and hands the body over to physics
 * once it returns true.
 */
#include "steps/sculpting/ice/IceCutPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "steps/sculpting/ice/IceWeldingPoint.h"

void IceCutPiece::Awake() {
    for (IceWeldingPoint* w : GetGameObject()->GetComponentsInChildren<IceWeldingPoint>(false))
        m_weldingPoints.emplace_back(w);
    m_rigidBody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = m_rigidBody.Get()) rb->SetKinematic(true);
}

void IceCutPiece::FixedUpdate() {
    if (!CheckBreak()) return;
    if (engine::Rigidbody* rb = m_rigidBody.Get()) {
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
    }
    // The release is final: disabling the component ends the polling.
    SetEnabled(false);
}

// A point whose reference is empty counts as gone, and a piece with no points at all is released
// in its first FixedUpdate.
bool IceCutPiece::CheckBreak() const {
    for (const auto& w : m_weldingPoints)
        if (const IceWeldingPoint* p = w.Get(); p && p->IsActive()) return false;
    return true;
}

void IceCutPiece::ShowAllWeldingPoints() {
    for (auto& w : m_weldingPoints)
        if (IceWeldingPoint* p = w.Get()) p->ShowWeldingPoint();
}

void IceCutPiece::SetWeldingPointsColliderActive(bool active) {
    for (auto& w : m_weldingPoints)
        if (IceWeldingPoint* p = w.Get()) p->SetColliderActive(active);
}

ENGINE_TYPE(IceCutPiece, "IceCutPiece", engine::Component) {
    t.Field("m_direction", &IceCutPiece::m_direction);
    t.Field("m_moveDistance", &IceCutPiece::m_moveDistance);
}
