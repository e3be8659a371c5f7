/*
 * Starts or stops the melting of bits as they enter and leave the sphere, whose size and m_enable
 * change together; colliders without an IceMeltObj are ignored.
 */
#include "steps/sculpting/ice/IceSmoothSphereTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "steps/sculpting/ice/IceMeltObj.h"

namespace {
IMeltObj* MeltOf(engine::Collider* c) {
    return c ? dynamic_cast<IMeltObj*>(c->GetGameObject()->GetComponent<IceMeltObj>()) : nullptr;
}
}  // namespace

void IceSmoothSphereTrigger::SetEnable() {
    // Set before the sphere grows from 5 to 13, so bits caught by the growth find it on and start
    // to melt.
    m_enable = true;
    GetTransform()->SetLocalScale(engine::Vec3(kOnScale));
}

void IceSmoothSphereTrigger::SetDisable() {
    m_enable = false;
    GetTransform()->SetLocalScale(engine::Vec3(kOffScale));
}

void IceSmoothSphereTrigger::OnTriggerEnter(engine::Collider* other) {
    if (IMeltObj* m = MeltOf(other)) {
        if (m_enable)
            m->EnableMelt();
        else
            m->DisableMelt();
    }
}

void IceSmoothSphereTrigger::OnTriggerExit(engine::Collider* other) {
    if (IMeltObj* m = MeltOf(other)) m->DisableMelt();
}

ENGINE_TYPE(IceSmoothSphereTrigger, "IceSmoothSphereTrigger", engine::Component) {}
