/*
 * Drives a sponge from the pointer's movement: each drag call turns the movement into a position,
 * shifts a second point in depth by its horizontal part, then moves the sponge and raises
 * OnDragged. The previous pointer position is replaced only after the movement has been measured
 * from it.
 */
#include "game/input/IceSpongeDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void IceSpongeDrag::OnEnable() {
    ToolDrag::OnEnable();
    // MoveCenterPoint adds its offsets to this depth, so it has to be read before a drag moves
    // pointB.
    if (engine::GameObject* b = pointB.Get()) originCenterPosition = b->GetTransform()->GetLocalPosition().z;
}

void IceSpongeDrag::MoveCenterPoint(Vec2 p) {
    engine::GameObject* b = pointB.Get();
    if (!b) return;
    engine::Transform* t = b->GetTransform();
    Vec3 l = t->GetLocalPosition();
    const float k = std::clamp((p.x + 1.f) * 0.5f, 0.f, 1.f);
    // With an origin of 2, pointBOffset (0.5, -0.3) and p.x 0, k is 0.5 and the target is 2.1.
    const float target = originCenterPosition + pointBOffset.y + k * (pointBOffset.x - pointBOffset.y);
    // Covers a fraction of the remaining depth per call; a pointBLerp of 1 arrives at once.
    l.z += (target - l.z) * std::clamp(pointBLerp, 0.f, 1.f);
    t->SetLocalPosition(l);
}

Quat IceSpongeDrag::ComputeBaseRotationWithoutX(Vec2 p) const {
    const Quat c = center.Get() ? center->GetRotation() : engine::Quaternion::Identity();
    // Only p.x enters the angles. With anglesOffset.y 10, anglesMovement.y 40 and p.x 0.5, the
    // second angle is -10.
    return c * EulerZYXToQuaternion(Vec3(settings.anglesOffset.x,
                                         settings.anglesOffset.y - p.x * settings.anglesMovement.y, 0.f));
}

Quat IceSpongeDrag::TargetRotation(Vec2 p) const {
    // Multiplied on the right, so the offset applies in the frame already turned by the base
    // rotation.
    return ComputeBaseRotationWithoutX(p) * EulerZYXToQuaternion(settings.rotationOffset);
}

void IceSpongeDrag::Drag() {
    lastPosition = position;
    const Vec2 p = Pointer::Position();
    position = NextPosition(p - lastDragPosition);
    MoveCenterPoint(position);
    RotateAndMoveGo();
    lastDragPosition = p;
    OnDragged.Invoke();
}

ENGINE_TYPE(IceSpongeDrag, "IceSpongeDrag", ToolDrag) {
    t.Field("pointB", &IceSpongeDrag::pointB);
    t.Field("pointBOffset", &IceSpongeDrag::pointBOffset);
    t.Field("pointBLerp", &IceSpongeDrag::pointBLerp);
}
