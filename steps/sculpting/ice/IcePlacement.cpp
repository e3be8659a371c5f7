/*
 * Keeps four kinds of objects in place each frame: one on the camera, one at m_distance from the
 * camera toward the polish item, one just off the ice surface, and one at the screen position of a
 * target. Each works alone and leaves its object where it is while a reference it needs is
 * missing.
 */
#include "steps/sculpting/ice/IcePlacement.h"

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

void IcePointAlignWithPolishItem::Update() {
    engine::Transform* c = m_camera.Get();
    engine::Transform* p = m_polishItem.Get();
    if (!c || !p) return;
    const Vec3 dir = engine::Vector3::Normalize(p->GetPosition() - c->GetPosition());
    GetTransform()->SetPosition(c->GetPosition() + dir * m_distance);
}

// The ray starts one unit in front of the origin and looks back, so it finds ice from 1 in front
// to 9 behind; a miss leaves the object where it was. With the origin at z = 0 facing +z and a hit
// at z = -2, the goal is z = -1.9, approached by at most kMaxStep per frame.
void IcePolishAlignIceSurface::LateUpdate() {
    engine::Transform* o = m_originTrans.Get();
    if (!o) return;
    const Vec3 f = o->Forward();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine::Ray(o->GetPosition() + f, -f), hit, 10.f, IceLayers::BrokenMask()))
        return;
    engine::Transform* t = GetTransform();
    t->SetPosition(engine::Vector3::MoveTowards(t->GetPosition(), hit.point + f * 0.1f, kMaxStep));
}

// The parent's rectangle is looked up once, so a later change of parent goes unnoticed.
void UpdateCirclePosition::Start() {
    engine::Transform* parent = GetTransform()->GetParent();
    m_rectTransform = parent ? parent->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void UpdateCirclePosition::Update() {
    engine::Transform* target = m_target.Get();
    engine::Camera* cam = m_camera.Get();
    engine::ui::RectTransform* rt = m_rectTransform.Get();
    if (!target || !cam || !rt) return;
    const Vec3 screen = cam->WorldToScreenPoint(target->GetPosition());
    // The point comes out in the parent rectangle's space, which is why it can be set as the local
    // position.
    engine::Vec2 local;
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, engine::Vec2(screen),
                                                                             m_uiCamera.Get(), local))
        GetTransform()->SetLocalPosition(Vec3(local, 0.f));
}

ENGINE_TYPE(IcePointAlignWithCamera, "IcePointAlignWithCamera", engine::Component) {
    t.Field("m_camera", &IcePointAlignWithCamera::m_camera);
}
ENGINE_TYPE(IcePointAlignWithPolishItem, "IcePointAlignWithPolishItem", engine::Component) {
    t.Field("m_camera", &IcePointAlignWithPolishItem::m_camera);
    t.Field("m_polishItem", &IcePointAlignWithPolishItem::m_polishItem);
    t.Field("m_distance", &IcePointAlignWithPolishItem::m_distance);
}
ENGINE_TYPE(IcePolishAlignIceSurface, "IcePolishAlignIceSurface", engine::Component) {
    t.Field("m_originTrans", &IcePolishAlignIceSurface::m_originTrans);
}
ENGINE_TYPE(UpdateCirclePosition, "UpdateCirclePosition", engine::Component) {
    t.Field("m_target", &UpdateCirclePosition::m_target);
    t.Field("m_camera", &UpdateCirclePosition::m_camera);
    t.Field("m_uiCamera", &UpdateCirclePosition::m_uiCamera);
}
