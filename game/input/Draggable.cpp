/*
 * Moves an object across a plane while the pointer holds it, within an optional radius and a set
 * of limiting planes. Update decides on the press whether one of the object's own colliders was
 * hit, and then calls DragFrame on each held frame. DragFrame starts the drag if needed, finds the
 * point on the plane, pulls it back inside the limits and raises the events. The radius is
 * measured from startPosition, which Start sets through Init.
 */
#include "game/input/Draggable.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/input/DragRotate.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Manipulable.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"

using engine::Vec2;
using engine::Vec3;

void Draggable::Start() {
    // The normals are turned into world space once and overwritten, so later rotation of the
    // object does not turn the planes with it.
    if (rotatePlanes) {
        for (auto& c : planeConstraints)
            c.normal = GetTransform()->TransformDirection(c.normal);
        plane.normal = GetTransform()->TransformDirection(plane.normal);
    }
    Init();
}

void Draggable::Init() {
    engine::Transform* o = overrideStartPosition.Get();
    startPosition = (o ? o : GetTransform())->GetPosition();
}

void Draggable::Update() {
    Manipulable::Update();
    engine::Camera* c = cam.Get() ? cam.Get() : engine::Camera::Main();
    if (Pointer::Down()) {
        pressedOnMe = false;
        if (c) {
            engine::RaycastHit hit;
            const engine::Ray ray = c->ScreenPointToRay(Vec3(Pointer::Position(), 0.f));
            // Only this object's enabled colliders are tested, so another object in front does not
            // block the press. One hit is enough.
            for (engine::Collider* col : GetGameObject()->GetComponents<engine::Collider>())
                if (col->IsEnabled() && col->Raycast(ray, hit, engine::Physics::kInfinity))
                    pressedOnMe = true;
        }
    }
    if (!Pointer::Held()) pressedOnMe = false;
    if (pressedOnMe) DragFrame();
}

void Draggable::DragFrame() {
    if (!IsEnabled() || !validDrag) return;
    engine::Camera* c = cam.Get() ? cam.Get() : engine::Camera::Main();
    if (!c) return;
    const Vec2 pointer = Pointer::Position();
    if (!dragging) {
        // UI is only checked when a drag begins, so one already running may pass over it.
        if (GameUIUtils::HitsUI(pointer)) {
            validDrag = false;
            return;
        }
        dragging = validDrag = true;
        const Vec3 s = c->WorldToScreenPoint(GetTransform()->GetPosition());
        // Keeps the gap between the finger and the object's centre, so the object does not jump
        // when it is grabbed.
        startDragScreenOffset = Vec3(s.x - pointer.x, s.y - pointer.y, 0.f);
        OnDragStart.Invoke();
        OnGlobalDragStart.Invoke();
    }
    const Vec3 p0 = plane.position + (planesRelativeToStartPosition ? startPosition : Vec3(0.f));
    const Vec3 n = engine::Vector3::Normalize(plane.normal);
    const engine::Ray ray = c->ScreenPointToRay(Vec3(pointer, 0.f) + startDragScreenOffset);
    float enter = 0.f;
    // If the ray misses the plane, the object stays where it is and no drag event is raised for
    // this frame.
    if (!engine::Plane(n, p0).Raycast(ray, enter)) return;
    Vec3 point = ray.GetPoint(enter);
    // A radius of zero or less turns this limit off. With a radius of 2, a point 3 away on the
    // plane through the start position and an elasticity of 0.25, the result lies 2.25 away.
    if (maxDistanceToStartPosition > 0.f && glm::length(point - startPosition) > maxDistanceToStartPosition) {
        Vec3 limit =
            startPosition + engine::Vector3::Normalize(point - startPosition) * maxDistanceToStartPosition;
        // The start position may lie off the drag plane, so the limit point is projected back onto
        // it.
        limit -= n * (glm::dot(n, limit) - glm::dot(n, p0));
        point = limit + (point - limit) * engine::Mathf::Clamp01(elasticity);
    }
    for (const auto& cp : planeConstraints) {
        if (!cp.active) continue;
        const Vec3 p = cp.position + (planesRelativeToStartPosition ? startPosition : Vec3(0.f));
        const Vec3 m = engine::Vector3::Normalize(cp.normal);
        const float d = glm::dot(m, point) - glm::dot(m, p);
        // Only points on the side the normal faces are pushed back. At 0.4 beyond the plane with
        // an elasticity of 0.25, 0.3 is taken off and 0.1 remains. Later planes work on the point
        // as already corrected by earlier ones.
        if (d > 0.f) point -= m * d * (1.f - elasticity);
    }
    // Compared before the position is set. The threshold is the smallest positive float, so in
    // effect a measured distance above zero counts as movement.
    const bool moved =
        glm::length(GetTransform()->GetPosition() - point) > std::numeric_limits<float>::denorm_min();
    GetTransform()->SetPosition(point);
    OnDragged.Invoke(moved);
    // The flag silences only this per-frame global event, and the global start event is still
    // raised.
    if (!noGlobalDragged) OnGlobalDragged.Invoke(moved);
}

ENGINE_STRUCT(Draggable::SerializablePlane, "Draggable.SerializablePlane") {
    t.Field("position", &Draggable::SerializablePlane::position);
    t.Field("normal", &Draggable::SerializablePlane::normal);
    t.Field("active", &Draggable::SerializablePlane::active);
}
ENGINE_TYPE(Draggable, "Draggable", Manipulable) {
    t.Field("plane", &Draggable::plane);
    t.Field("elasticity", &Draggable::elasticity);
    t.Field("planeConstraints", &Draggable::planeConstraints);
    t.Field("planesRelativeToStartPosition", &Draggable::planesRelativeToStartPosition);
    t.Field("overrideStartPosition", &Draggable::overrideStartPosition);
    t.Field("rotatePlanes", &Draggable::rotatePlanes);
    t.Field("maxDistanceToStartPosition", &Draggable::maxDistanceToStartPosition);
    t.Field("noGlobalDragged", &Draggable::noGlobalDragged);
}
