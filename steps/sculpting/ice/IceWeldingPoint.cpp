/*
 * Hides its object when a collider carrying IceWeldingBreakSphere leaves it, and can switch its
 * own collider separately.
 */
#include "steps/sculpting/ice/IceWeldingPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "steps/sculpting/ice/IceWeldingBreakSphere.h"

void IceWeldingPoint::Awake() {
    m_collider = GetComponent<engine::Collider>();
}

void IceWeldingPoint::OnTriggerExit(engine::Collider* other) {
    if (other && other->GetComponent<IceWeldingBreakSphere>()) HideWeldingPoint();
}

void IceWeldingPoint::SetColliderActive(bool active) {
    // Does nothing until Awake has found the collider.
    if (engine::Collider* c = m_collider.Get()) c->SetEnabled(active);
}

ENGINE_TYPE(IceWeldingPoint, "IceWeldingPoint", engine::Component) {}
