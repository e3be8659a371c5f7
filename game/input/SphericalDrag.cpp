/*
 * Turns pointer movement into a drag position in -1..1 on each axis and poses an object on a
 * sphere around a centre from it. Update decides whether a drag runs, Drag accumulates the
 * movement, and RotateAndMoveGo derives the pose and eases the object towards it.
 * ComputePositionFromTransform goes the other way and searches for the drag position that fits the
 * object's present up axis. The static helpers keep no state and take the settings as an argument,
 * so other drags can use the same maths. A settings record handed over is held as a plain pointer
 * and must outlive its use here.
 */
#include "game/input/SphericalDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void SphericalDrag::OnEnable() {
    position = Vec2(0, 0);
}

// Without a centre or a main camera the answer is false, so with onlyPressesOnCenter set no press
// can start a drag.
bool SphericalDrag::PointHitsCenter(Vec2 screen) const {
    engine::Transform* c = center.Get();
    const engine::Camera* cam = engine::Camera::Main();
    if (!c || !cam) return false;
    // The whole piece counts, also while a zone has moved the centre onto one of its parts; its own
    // colliders are asked, whatever their layer and whatever stands in front (the tool).
    while (c->GetParent())
        c = c->GetParent();
    const engine::Ray ray = cam->ScreenPointToRay(Vec3(screen, 0.f));
    engine::RaycastHit hit;
    for (engine::Collider* col : c->GetGameObject()->GetComponentsInChildren<engine::Collider>(false))
        if (col->IsEnabled() && col->Raycast(ray, hit, engine::Physics::kInfinity)) return true;
    return false;
}

void SphericalDrag::Update() {
    // A press that fails these tests leaves validDrag false, so sliding off the UI or onto the
    // piece later does not start a drag.
    if (Pointer::Down() && !GameUIUtils::HitsUI(Pointer::Position()) &&
        (!onlyPressesOnCenter || PointHitsCenter(Pointer::Position()))) {
        // Anchoring at the press makes the first movement zero: this Drag only poses the object
        // and fires OnDragged, with validDrag not yet set by this press.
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

void SphericalDrag::Drag() {
    lastPosition = position;
    const Vec2 p = Pointer::Position();
    // The pointer anchor moves on only after this difference is taken, and OnDragged fires last,
    // so listeners see the new position and the new pose.
    position = Accumulate(position, p - lastDragPosition, GetSettings().dragSensitivity);
    RotateAndMoveGo();
    lastDragPosition = p;
    OnDragged.Invoke();
}

// Lets other code start or resume a drag under a pointer that is already down, without the UI and
// centre tests. Taking the present pointer position as anchor keeps the next Drag from jumping.
void SphericalDrag::ValidateDrag() {
    validDrag = true;
    lastDragPosition = Pointer::Position();
}

Vec2 SphericalDrag::GetInstantVelocity() const {
    const float dt = engine::Time::DeltaTime();
    if (!validDrag || dt <= 0.f) return Vec2(0, 0);
    // Previous minus current, the opposite sign of DeltaPosition: moving from 0.2 to 0.3 in 0.02 s
    // gives -5.
    return (lastPosition - position) / dt;
}

// The rightmost factor acts first, so a vector is turned about x, then y, then z. Changing the
// order changes every pose that uses more than one angle.
Quat SphericalDrag::EulerZYXToQuaternion(const Vec3& a) {
    return engine::Quaternion::AngleAxis(a.z, engine::Vector3::Forward()) *
           engine::Quaternion::AngleAxis(a.y, engine::Vector3::Up()) *
           engine::Quaternion::AngleAxis(a.x, engine::Vector3::Right());
}

// Both axes are divided by the width, so equal pixel distances count the same in either direction.
// At sensitivity 5 and width 1000, 100 pixels add 0.5; from 0.8 that stops at 1. The excess is
// dropped, so turning back responds at once. A width of zero adds nothing.
Vec2 SphericalDrag::Accumulate(Vec2 position, Vec2 moved, float sensitivity) {
    const float w = Pointer::Width();
    const float k = w > 0.f ? sensitivity / w : 0.f;
    return Vec2(std::clamp(position.x + moved.x * k, -1.f, 1.f),
                std::clamp(position.y + moved.y * k, -1.f, 1.f));
}

// Vertical drag sets the x angle and horizontal drag the y angle with its sign reversed. With the
// default settings p = (0.5, 0.2) gives x = 20 and y = -50. The centre's rotation stands on the
// left, so these angles are applied in the centre's own frame.
Quat SphericalDrag::BaseRotation(const engine::Transform* center, const Settings& s, Vec2 p) {
    const Quat c = center ? center->GetRotation() : engine::Quaternion::Identity();
    return c * EulerZYXToQuaternion(Vec3(p.y * s.anglesMovement.x + s.anglesOffset.x,
                                         s.anglesOffset.y - p.x * s.anglesMovement.y, 0.f));
}

void SphericalDrag::PlaceOnSphere(engine::Transform* t, const engine::Transform* c, const Settings& s, Vec2 p,
                                  const Quat& base, const Quat& targetRotation) {
    const Vec3 cp = c ? c->GetPosition() : Vec3(0.f);
    const Vec3 right = c ? c->Right() : engine::Vector3::Right();
    const Vec3 up = c ? c->Up() : engine::Vector3::Up();
    // The shift runs along the centre's own axes, not the tilted ones. With the defaults and p =
    // (1, 0) it is 0.1 to the right, on top of one unit along the rotated axis.
    const Vec3 target = cp + (base * s.baseRotationAxis) * s.distance + right * p.x * s.translationAmount +
                        up * p.y * s.translationAmount;
    // The factor is a share of the remaining way per call, not per second, so below 1 the easing
    // speed depends on how often this is called.
    t->SetPosition(engine::Vector3::Lerp(t->GetPosition(), target, std::clamp(s.positionLerp, 0.f, 1.f)));
    t->SetRotation(engine::Quaternion::Slerp(t->GetRotation(), targetRotation, s.rotationSlerp));
}

Quat SphericalDrag::ComputeBaseRotation(Vec2 p) {
    return BaseRotation(center.Get(), GetSettings(), p);
}

void SphericalDrag::RotateAndMoveGo() {
    engine::GameObject* g = go.Get();
    if (!g) return;
    const Settings& s = GetSettings();
    const Quat r = ComputeBaseRotation(position);
    // The rotation offset goes into the orientation only; the place on the sphere comes from r
    // without it.
    PlaceOnSphere(g->GetTransform(), center.Get(), s, position, r,
                  r * EulerZYXToQuaternion(s.rotationOffset));
}

// Tries the whole grid, so the cost grows with the square of 1/step. Only the up axis is compared;
// a turn about that axis is ignored. On a tie the first candidate stays, and the fallback is
// returned if no angle is below 180.
Vec2 SphericalDrag::PositionMatching(const Vec3& goUp, const engine::Transform* c, const Settings& s,
                                     float step, Vec2 fallback) {
    const Quat off = EulerZYXToQuaternion(s.rotationOffset);
    float best = 180.f;
    Vec2 bestP = fallback;
    // Counted steps, so the last value (1) is reached whatever the float rounding.
    const int n = static_cast<int>(2.f / step + 1e-3f) + 1;
    for (int i = 0; i < n; ++i) {
        const float x = -1.f + static_cast<float>(i) * step;
        for (int j = 0; j < n; ++j) {
            const float y = -1.f + static_cast<float>(j) * step;
            const Vec3 up = (BaseRotation(c, s, Vec2(x, y)) * off) * engine::Vector3::Up();
            const float a = engine::Vector3::Angle(up, goUp);
            if (a < best) {
                best = a;
                bestP = Vec2(x, y);
            }
        }
    }
    return bestP;
}

void SphericalDrag::ComputePositionFromTransform(float step) {
    engine::GameObject* g = go.Get();
    if (!g || step <= 0.f) return;
    position = PositionMatching(g->GetTransform()->Up(), center.Get(), GetSettings(), step, position);
    // During a drag the found position becomes the new starting point, so the search itself shows
    // up neither in DeltaPosition nor as pointer movement in the next Drag.
    if (validDrag && Pointer::Held()) {
        lastPosition = position;
        lastDragPosition = Pointer::Position();
    }
    RotateAndMoveGo();
}

ENGINE_STRUCT(SphericalDrag::Settings, "SphericalDrag.Settings") {
    t.Field("distance", &SphericalDrag::Settings::distance);
    t.Field("translationAmount", &SphericalDrag::Settings::translationAmount);
    t.Field("anglesOffset", &SphericalDrag::Settings::anglesOffset);
    t.Field("dragSensitivity", &SphericalDrag::Settings::dragSensitivity);
    t.Field("anglesMovement", &SphericalDrag::Settings::anglesMovement);
    t.Field("rotationOffset", &SphericalDrag::Settings::rotationOffset);
    t.Field("baseRotationAxis", &SphericalDrag::Settings::baseRotationAxis);
    t.Field("positionLerp", &SphericalDrag::Settings::positionLerp);
    t.Field("rotationSlerp", &SphericalDrag::Settings::rotationSlerp);
}

// A record passed to SetSettings is not among the registered fields and has to be handed over at
// run time.
ENGINE_TYPE(SphericalDrag, "SphericalDrag", engine::Component) {
    t.Field("center", &SphericalDrag::center);
    t.Field("go", &SphericalDrag::go);
    t.Field("settings", &SphericalDrag::settings);
    t.Field("onlyPressesOnCenter", &SphericalDrag::onlyPressesOnCenter);
}
