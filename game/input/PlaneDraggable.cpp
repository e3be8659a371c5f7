/*
 * Drags an object over a plane laid through its start and end positions, snaps it near the end,
 * and lets it glide back when released unsnapped. Init must have set the plane before a drag can
 * follow the pointer properly. Update starts the drag on a press off the UI, casts a ray through
 * the shifted pointer on later frames, and applies snapping before raising OnDragged. DragRotate's
 * start and end events block and unblock dragging.
 */
#include "game/input/PlaneDraggable.h"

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
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"

using engine::Vec2;
using engine::Vec3;

engine::Camera* PlaneDraggable::Cam() {
    // Can still be null when there is no main camera, so callers check the result.
    return cam.Get() ? cam.Get() : engine::Camera::Main();
}

void PlaneDraggable::Init() {
    engine::Camera* c = Cam();
    engine::Transform* e = endPosition.Get();
    if (!c || !e) return;
    const Vec3 d = engine::Vector3::Normalize(e->GetPosition() - startPosition);
    // The normal is perpendicular to both the path and the camera's right, so the plane contains
    // both directions. A path along (0, 1, 0) with right (1, 0, 0) gives (0, 0, -1). The path must
    // not run parallel to the camera's right, or the cross product is zero.
    planeNormal = engine::Vector3::Normalize(glm::cross(d, c->GetTransform()->Right()));
    planePoint = (startPosition + e->GetPosition()) * 0.5f;
}

void PlaneDraggable::OnEnable() {
    dragging = snapped = false;
    canDrag = true;
    // Drops a running drag without raising OnEndDragging; Update then lets an unsnapped object
    // glide back.
    startToken = DragRotate::OnStartDrag.Add(this, [this] {
        dragging = false;
        canDrag = false;
    });
    endToken = DragRotate::OnEndDrag.Add(this, [this] { canDrag = true; });
}

void PlaneDraggable::OnDisable() {
    // The handlers capture this and are added again on each enable, so they have to go here.
    DragRotate::OnStartDrag.Remove(startToken);
    DragRotate::OnEndDrag.Remove(endToken);
}

void PlaneDraggable::StartDrag() {
    if (dragging) return;
    dragging = true;
    engine::Camera* c = Cam();
    const Vec2 pointer = Pointer::Position();
    if (teleportUnderFinger) {
        // teleportOffset is a fraction of the screen: (0, 0.1) on a 1080 by 1920 screen holds the
        // object 192 pixels from the pointer.
        startDragScreenOffset =
            Vec3(teleportOffset.x * Pointer::Width(), teleportOffset.y * Pointer::Height(), 0.f);
    } else if (c) {
        const Vec3 s = c->WorldToScreenPoint(GetTransform()->GetPosition());
        // Keeps the distance at which the object was grabbed, so it does not jump to the pointer.
        // An object at screen (500, 300) pressed at (480, 290) keeps (20, 10).
        startDragScreenOffset = Vec3(s.x - pointer.x, s.y - pointer.y, 0.f);
    }
    OnStartDragging.Invoke();
}

void PlaneDraggable::Update() {
    engine::Camera* c = Cam();
    engine::Transform* t = GetTransform();
    // Lets the code below notice that a callback destroyed this component before it touches
    // members again.
    engine::Ref<PlaneDraggable> self(this);
    // The press may land anywhere off the UI, not just on the object. Movement begins on the next
    // frame.
    if (Pointer::Down() && !GameUIUtils::HitsUI(Pointer::Position()) && canDrag) {
        StartDrag();
        return;
    }
    if (dragging && Pointer::Held() && c) {
        Vec3 point;
        const engine::Ray ray = c->ScreenPointToRay(Vec3(Pointer::Position(), 0.f) + startDragScreenOffset);
        float enter = 0.f;
        if (engine::Plane(planeNormal, planePoint).Raycast(ray, enter)) {
            point = ray.GetPoint(enter);
        } else {
            const Vec3 mid =
                endPosition.Get() ? (startPosition + endPosition->GetPosition()) * 0.5f : startPosition;
            // When the ray misses, the midpoint of the path is projected onto the plane by
            // removing its signed distance along the unit normal.
            point = mid - planeNormal * (glm::dot(planeNormal, mid) - glm::dot(planeNormal, planePoint));
        }
        std::optional<Vec3> snapTo;
        // An evaluator replaces the distance test entirely, even when it returns no position.
        if (OnEvaluateSnap) {
            snapTo = OnEvaluateSnap(point);
            // The evaluator may have snapped the object and switched this drag off.
            if (!self.Get() || !IsEnabled()) return;
        } else if (endPosition.Get() && glm::length(point - endPosition->GetPosition()) <= snapDistance) {
            snapTo = endPosition->GetPosition();
        }
        if (snapTo) {
            point = *snapTo;
            // Set before the event so listeners see isSnapped as true. OnSnapped fires on each
            // held frame that snaps, not just the first.
            snapped = true;
            OnSnapped.Invoke();
            if (!self.Get() || IsDestroyed()) return;
        } else {
            snapped = false;
        }
        t->SetPosition(point);
        // Only a snapped object takes the end's rotation; otherwise the offset is added. It does
        // not build up, because the position was just reset to the point.
        if (snapped && endPosition.Get())
            t->SetRotation(endPosition->GetRotation());
        else
            t->SetPosition(t->GetPosition() + offset);
        OnDragged.Invoke();
    } else if (dragging && !Pointer::Held()) {
        // snapped is left alone, so a piece released on its target stays there.
        dragging = false;
        OnEndDragging.Invoke();
    }
    // Covers a share of the remaining way each frame: at 0.35, about 27 percent of the distance is
    // left after three frames.
    if (!dragging && !snapped)
        t->SetPosition(engine::Vector3::Lerp(t->GetPosition(), startPosition,
                                             engine::Mathf::Clamp01(goBackPositionLerp)));
}

ENGINE_TYPE(PlaneDraggable, "PlaneDraggable", engine::Component) {
    t.Field("cam", &PlaneDraggable::cam);
    t.Field("endPosition", &PlaneDraggable::endPosition);
    t.Field("startPosition", &PlaneDraggable::startPosition);
    t.Field("goBackPositionLerp", &PlaneDraggable::goBackPositionLerp);
    t.Field("snapDistance", &PlaneDraggable::snapDistance);
    t.Field("offset", &PlaneDraggable::offset);
    t.Field("teleportUnderFinger", &PlaneDraggable::teleportUnderFinger);
    t.Field("teleportOffset", &PlaneDraggable::teleportOffset);
}
