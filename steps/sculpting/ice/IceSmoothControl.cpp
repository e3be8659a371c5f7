/*
 * Tracks how many of the holder's descendants have shrunk away and ends the melt once enough have.
 * Start collects them and keeps the sphere off, Begin turns it on, and FixedUpdate watches the
 * share until it ends the run. Begin doesn't collect again, so Start has to come first.
 */
#include "steps/sculpting/ice/IceSmoothControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/input/RotateOnDrag.h"
#include "steps/sculpting/ice/IceMeltObj.h"
#include "steps/sculpting/ice/IceSmoothSphereTrigger.h"

void IceSmoothControl::Start() {
    m_smoothObjs.clear();
    if (engine::GameObject* p = m_smoothObjParent.Get())
        for (engine::Transform* t : p->GetComponentsInChildren<engine::Transform>(false))
            if (t != p->GetTransform()) m_smoothObjs.emplace_back(t);
    if (IceSmoothSphereTrigger* s = m_smoothSphereTrigger.Get()) s->SetDisable();
    m_isBegin = false;
    m_isEnd = false;
}

void IceSmoothControl::Begin() {
    if (IceSmoothSphereTrigger* s = m_smoothSphereTrigger.Get()) s->SetEnable();
    m_isBegin = true;
    m_isEnd = false;
}

float IceSmoothControl::MeltedRatio() const {
    // With nothing to melt the share is full, so a run ends on the first FixedUpdate after Begin
    // instead of waiting forever.
    if (m_smoothObjs.empty()) return 1.f;
    int melted = 0;
    for (const auto& r : m_smoothObjs) {
        const engine::Transform* t = r.Get();
        // A bit whose object is gone counts as melted: its scale is taken as zero.
        const engine::Vec3 s = t ? t->GetLocalScale() : engine::Vec3(0.f);
        if (s.x <= kMeltedScale && s.y <= kMeltedScale && s.z <= kMeltedScale) ++melted;
    }
    return static_cast<float>(melted) / static_cast<float>(m_smoothObjs.size());
}

void IceSmoothControl::FixedUpdate() {
    // With ten bits, seven melted give 0.7 and the run goes on; eight give 0.8 and it ends.
    if (!m_isBegin || m_isEnd || MeltedRatio() < kEndRatio) return;
    for (auto& r : m_smoothObjs)
        if (engine::Transform* t = r.Get())
            if (IceMeltObj* m = t->GetGameObject()->GetComponent<IceMeltObj>()) m->PlayEndMelt();
    m_isEnd = true;
    for (auto* g : {m_toolWood.Get(), m_brushZones.Get(), m_axis.Get()})
        if (g) g->SetActive(false);
    if (RotateOnDrag* rod = m_rotateOnDrag.Get()) {
        // Unlinked so that these drags no longer steer the rotation once the tools are hidden.
        rod->sphericalDrag = nullptr;
        rod->lipFillerDrag = nullptr;
    }
}

ENGINE_TYPE(IceSmoothControl, "IceSmoothControl", engine::Component) {
    t.Field("m_smoothSphereTrigger", &IceSmoothControl::m_smoothSphereTrigger);
    t.Field("m_smoothObjParent", &IceSmoothControl::m_smoothObjParent);
    t.Field("m_toolWood", &IceSmoothControl::m_toolWood);
    t.Field("m_brushZones", &IceSmoothControl::m_brushZones);
    t.Field("m_axis", &IceSmoothControl::m_axis);
    t.Field("m_rotateOnDrag", &IceSmoothControl::m_rotateOnDrag);
    t.Method("Begin", &IceSmoothControl::Begin);
}
