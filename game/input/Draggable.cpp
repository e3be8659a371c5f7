#include "game/input/Draggable.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/input/RotateOnDrag.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Where the ray meets the plane; nothing when parallel or behind the ray's start.
std::optional<Vec3> HitPlane(const engine::Ray& ray, const Vec3& p0, const Vec3& n) {
    const float denom = glm::dot(ray.direction, n);
    if (engine::Mathf::Approximately(denom, 0.f)) return std::nullopt;
    const float t = glm::dot(p0 - ray.origin, n) / denom;
    if (t <= 0.f) return std::nullopt;
    return ray.origin + ray.direction * t;
}
}  // namespace

void Manipulable::OnDisable() {
    dragging = validDrag = false;
    OnDragEnd.Invoke();
    OnGlobalDragEnd.Invoke();
}

void Manipulable::Update() {
    if (engine::GameObject* g = toEnableWhenDragging.Get())
        g->SetActive(dragging && !GameUIUtils::HitsUI(Pointer::Position()));
}

void Manipulable::LateUpdate() {
    if (dragging && !Pointer::Held()) {
        dragging = false;
        OnDragEnd.Invoke();
        OnGlobalDragEnd.Invoke();
    }
    if (!dragging) validDrag = true;
}

void Draggable::Start() {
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
        if (GameUIUtils::HitsUI(pointer)) {
            validDrag = false;
            return;
        }
        dragging = validDrag = true;
        const Vec3 s = c->WorldToScreenPoint(GetTransform()->GetPosition());
        startDragScreenOffset = Vec3(s.x - pointer.x, s.y - pointer.y, 0.f);
        OnDragStart.Invoke();
        OnGlobalDragStart.Invoke();
    }
    const Vec3 p0 = plane.position + (planesRelativeToStartPosition ? startPosition : Vec3(0.f));
    const Vec3 n = engine::Vector3::Normalize(plane.normal);
    const auto hit = HitPlane(c->ScreenPointToRay(Vec3(pointer, 0.f) + startDragScreenOffset), p0, n);
    if (!hit) return;
    Vec3 point = *hit;
    if (maxDistanceToStartPosition > 0.f && glm::length(point - startPosition) > maxDistanceToStartPosition) {
        Vec3 limit =
            startPosition + engine::Vector3::Normalize(point - startPosition) * maxDistanceToStartPosition;
        limit -= n * (glm::dot(n, limit) - glm::dot(n, p0));
        point = limit + (point - limit) * engine::Mathf::Clamp01(elasticity);
    }
    for (const auto& cp : planeConstraints) {
        if (!cp.active) continue;
        const Vec3 p = cp.position + (planesRelativeToStartPosition ? startPosition : Vec3(0.f));
        const Vec3 m = engine::Vector3::Normalize(cp.normal);
        const float d = glm::dot(m, point) - glm::dot(m, p);
        if (d > 0.f) point -= m * d * (1.f - elasticity);
    }
    const bool moved =
        glm::length(GetTransform()->GetPosition() - point) > std::numeric_limits<float>::denorm_min();
    GetTransform()->SetPosition(point);
    OnDragged.Invoke(moved);
    if (!noGlobalDragged) OnGlobalDragged.Invoke(moved);
}

engine::Camera* PlaneDraggable::Cam() {
    return cam.Get() ? cam.Get() : engine::Camera::Main();
}

void PlaneDraggable::Init() {
    engine::Camera* c = Cam();
    engine::Transform* e = endPosition.Get();
    if (!c || !e) return;
    const Vec3 d = engine::Vector3::Normalize(e->GetPosition() - startPosition);
    planeNormal = engine::Vector3::Normalize(glm::cross(d, c->GetTransform()->Right()));
    planePoint = (startPosition + e->GetPosition()) * 0.5f;
}

void PlaneDraggable::OnEnable() {
    dragging = snapped = false;
    canDrag = true;
    startToken = DragRotate::OnStartDrag.Add(this, [this] {
        dragging = false;
        canDrag = false;
    });
    endToken = DragRotate::OnEndDrag.Add(this, [this] { canDrag = true; });
}

void PlaneDraggable::OnDisable() {
    DragRotate::OnStartDrag.Remove(startToken);
    DragRotate::OnEndDrag.Remove(endToken);
}

void PlaneDraggable::StartDrag() {
    if (dragging) return;
    dragging = true;
    engine::Camera* c = Cam();
    const Vec2 pointer = Pointer::Position();
    if (teleportUnderFinger) {
        startDragScreenOffset =
            Vec3(teleportOffset.x * Pointer::Width(), teleportOffset.y * Pointer::Height(), 0.f);
    } else if (c) {
        const Vec3 s = c->WorldToScreenPoint(GetTransform()->GetPosition());
        startDragScreenOffset = Vec3(s.x - pointer.x, s.y - pointer.y, 0.f);
    }
    OnStartDragging.Invoke();
}

void PlaneDraggable::Update() {
    engine::Camera* c = Cam();
    engine::Transform* t = GetTransform();
    engine::Ref<PlaneDraggable> self(this);
    if (Pointer::Down() && !GameUIUtils::HitsUI(Pointer::Position()) && canDrag) {
        StartDrag();
        return;
    }
    if (dragging && Pointer::Held() && c) {
        Vec3 point;
        const auto hit = HitPlane(c->ScreenPointToRay(Vec3(Pointer::Position(), 0.f) + startDragScreenOffset),
                                  planePoint, planeNormal);
        if (hit) {
            point = *hit;
        } else {
            const Vec3 mid =
                endPosition.Get() ? (startPosition + endPosition->GetPosition()) * 0.5f : startPosition;
            point = mid - planeNormal * (glm::dot(planeNormal, mid) - glm::dot(planeNormal, planePoint));
        }
        std::optional<Vec3> snapTo;
        if (OnEvaluateSnap) {
            snapTo = OnEvaluateSnap(point);
        } else if (endPosition.Get() && glm::length(point - endPosition->GetPosition()) <= snapDistance) {
            snapTo = endPosition->GetPosition();
        }
        if (snapTo) {
            point = *snapTo;
            snapped = true;
            OnSnapped.Invoke();
            if (!self.Get() || IsDestroyed()) return;
        } else {
            snapped = false;
        }
        t->SetPosition(point);
        if (snapped && endPosition.Get())
            t->SetRotation(endPosition->GetRotation());
        else
            t->SetPosition(t->GetPosition() + offset);
        OnDragged.Invoke();
    } else if (dragging && !Pointer::Held()) {
        dragging = false;
        OnEndDragging.Invoke();
    }
    if (!dragging && !snapped)
        t->SetPosition(engine::Vector3::Lerp(t->GetPosition(), startPosition,
                                             engine::Mathf::Clamp01(goBackPositionLerp)));
}

void MouseEnable::Update() {
    const bool held = Pointer::Held();
    if (engine::GameObject* a = enableWhenClick.Get()) a->SetActive(held);
    if (engine::GameObject* b = enbaleWhenNoClick.Get()) b->SetActive(!held);
}

ENGINE_STRUCT(Draggable::SerializablePlane, "Draggable.SerializablePlane") {
    t.Field("position", &Draggable::SerializablePlane::position);
    t.Field("normal", &Draggable::SerializablePlane::normal);
    t.Field("active", &Draggable::SerializablePlane::active);
}
ENGINE_TYPE(Manipulable, "Manipulable", engine::Component) {
    t.Field("toEnableWhenDragging", &Manipulable::toEnableWhenDragging);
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
ENGINE_TYPE(MouseEnable, "MouseEnable", engine::Component) {
    t.Field("enableWhenClick", &MouseEnable::enableWhenClick);
    t.Field("enbaleWhenNoClick", &MouseEnable::enbaleWhenNoClick);
}
