/*
 * Runs the drag cycle with steps a derived tool can replace, and borrows the maths from the
 * spherical drag's static helpers. Update calls Drag, which asks NextPosition for the new
 * position, poses the object through RotateAndMoveGo and then fires OnDragged. FixedUpdate poses
 * it again, so it follows a moving centre and goes on easing between drags.
 */
#include "game/input/ToolDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void ToolDrag::Update() {
    if (Pointer::Down() && !GameUIUtils::HitsUI(Pointer::Position())) {
        // The anchor is set before Drag, so the press itself moves nothing.
        lastDragPosition = Pointer::Position();
        Drag();
        validDrag = true;
    } else if (Pointer::Held() && validDrag) {
        Drag();
    } else {
        validDrag = false;
        OnValidDrag.Invoke();
    }
}

// Drag stores this result as it is, so an override has to keep the -1..1 range itself.
Vec2 ToolDrag::NextPosition(Vec2 moved) const {
    return SphericalDrag::Accumulate(position, moved, settings.dragSensitivity);
}

void ToolDrag::Drag() {
    lastPosition = position;
    const Vec2 p = Pointer::Position();
    position = NextPosition(p - lastDragPosition);
    RotateAndMoveGo();
    lastDragPosition = p;
    OnDragged.Invoke();
}

void ToolDrag::ValidateDrag() {
    validDrag = true;
    lastDragPosition = Pointer::Position();
}

Vec2 ToolDrag::GetInstantVelocity() const {
    const float dt = engine::Time::DeltaTime();
    if (!validDrag || dt <= 0.f) return Vec2(0, 0);
    return (lastPosition - position) / dt;
}

Quat ToolDrag::ComputeBaseRotation(Vec2 p) const {
    return SphericalDrag::BaseRotation(center.Get(), settings, p);
}

// Only the signs of p count: (0.3, -0.2) becomes (1, -1), which with the default settings gives
// -100 for both the x and the y angle.
Quat ToolDrag::ComputeBaseRotationAlign(Vec2 p) const {
    return ComputeBaseRotation(Vec2(p.x >= 0.f ? 1.f : -1.f, p.y >= 0.f ? 1.f : -1.f));
}

Quat ToolDrag::TargetRotation(Vec2 p) const {
    return ComputeBaseRotation(p) * EulerZYXToQuaternion(settings.rotationOffset);
}

// An overridden TargetRotation changes only how the object is turned; its place still follows from
// the base rotation.
void ToolDrag::Place(engine::Transform* t, Vec2 p) {
    SphericalDrag::PlaceOnSphere(t, center.Get(), settings, p, ComputeBaseRotation(p), TargetRotation(p));
}

void ToolDrag::RotateAndMoveGo() {
    if (engine::GameObject* g = go.Get()) Place(g->GetTransform(), position);
}

void ToolDrag::ComputePositionFromTransform(float step) {
    engine::GameObject* g = go.Get();
    if (!g || step <= 0.f) return;
    // The search uses the base rotation with rotationOffset, not an overridden TargetRotation.
    position =
        SphericalDrag::PositionMatching(g->GetTransform()->Up(), center.Get(), settings, step, position);
    if (validDrag && Pointer::Held()) {
        lastPosition = position;
        lastDragPosition = Pointer::Position();
    }
    RotateAndMoveGo();
}

ENGINE_TYPE(ToolDrag, "ToolDrag", engine::Component) {
    t.Field("center", &ToolDrag::center);
    t.Field("go", &ToolDrag::go);
    t.Field("settings", &ToolDrag::settings);
    t.Field("position", &ToolDrag::position);
}
