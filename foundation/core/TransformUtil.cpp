/*
 * Changes engine transforms through small static calls, each of which leaves a null transform
 * alone. The per-axis setters and adders funnel into two local helpers, one for world and one for
 * local space, which read the whole position, change one coordinate and write it back. Layer calls
 * walk the tree below the transform, and parenting ends in a reset when the option asks for it.
 */
#include "foundation/core/TransformUtil.h"

namespace Ostrel::Core {

using engine::Transform;
using engine::Vec3;

namespace {
// Axis is 0, 1 or 2 for x, y or z. Adding 2 on axis 0 to (1, 5, 0) writes (3, 5, 0); setting
// writes (2, 5, 0).
void SetWorld(Transform* t, int axis, float v, bool add) {
    if (t == nullptr) return;
    Vec3 p = t->GetPosition();
    p[axis] = add ? p[axis] + v : v;
    t->SetPosition(p);
}
void SetLocal(Transform* t, int axis, float v, bool add) {
    if (t == nullptr) return;
    Vec3 p = t->GetLocalPosition();
    p[axis] = add ? p[axis] + v : v;
    t->SetLocalPosition(p);
}
// Recurses depth first and leaves t's own layer alone; callers do the null check.
void SetLayerBelow(Transform* t, int layer) {
    for (Transform* child : t->Children()) {
        child->GetGameObject()->SetLayer(layer);
        SetLayerBelow(child, layer);
    }
}
}  // namespace

void TransformUtil::SetPosX(Transform* t, float v) {
    SetWorld(t, 0, v, false);
}
void TransformUtil::SetPosY(Transform* t, float v) {
    SetWorld(t, 1, v, false);
}
void TransformUtil::SetPosZ(Transform* t, float v) {
    SetWorld(t, 2, v, false);
}
void TransformUtil::SetLocalPosX(Transform* t, float v) {
    SetLocal(t, 0, v, false);
}
void TransformUtil::SetLocalPosY(Transform* t, float v) {
    SetLocal(t, 1, v, false);
}
void TransformUtil::SetLocalPosZ(Transform* t, float v) {
    SetLocal(t, 2, v, false);
}
void TransformUtil::AddPosX(Transform* t, float v) {
    SetWorld(t, 0, v, true);
}
void TransformUtil::AddPosY(Transform* t, float v) {
    SetWorld(t, 1, v, true);
}
void TransformUtil::AddPosZ(Transform* t, float v) {
    SetWorld(t, 2, v, true);
}
void TransformUtil::AddLocalPosX(Transform* t, float v) {
    SetLocal(t, 0, v, true);
}
void TransformUtil::AddLocalPosY(Transform* t, float v) {
    SetLocal(t, 1, v, true);
}
void TransformUtil::AddLocalPosZ(Transform* t, float v) {
    SetLocal(t, 2, v, true);
}

void TransformUtil::RemoveAllChildren(Transform* t) {
    if (t == nullptr) return;
    // A copy, so the loop does not depend on the live child list while objects are being
    // destroyed.
    const std::vector<Transform*> children = t->Children();
    for (Transform* child : children)
        engine::Destroy(child->GetGameObject());
}

void TransformUtil::SetChildLayer(Transform* t, int layer) {
    if (t != nullptr) SetLayerBelow(t, layer);
}

void TransformUtil::SetSelfAndChildLayer(Transform* t, int layer) {
    if (t == nullptr) return;
    t->GetGameObject()->SetLayer(layer);
    SetLayerBelow(t, layer);
}

void TransformUtil::SetParent(Transform* t, Transform* parent, StayOption option) {
    if (t == nullptr) return;
    // Only World passes true; Reset passes false like Local and then overwrites position, rotation
    // and scale.
    t->SetParent(parent, option == StayOption::World);
    if (option == StayOption::Reset) Reset(t);
}

void TransformUtil::Reset(Transform* t) {
    if (t == nullptr) return;
    t->SetLocalPosition(Vec3(0.f));
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1.f));
}

}  // namespace Ostrel::Core
