// Spin, sway, float, follow and face: small motions designers put on scene objects.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/behaviours/ArtificialGravity.h"
#include "game/behaviours/AutoRotate.h"
#include "game/behaviours/DelayedTransform.h"
#include "game/behaviours/Follow3D.h"
#include "game/behaviours/LocalTransform.h"
#include "game/behaviours/LookAtY.h"
#include "game/behaviours/Move.h"
#include "game/behaviours/Reparent.h"
#include "game/behaviours/Rotate.h"
#include "game/behaviours/RotateRandomlyOnEnable.h"
#include "game/behaviours/Rotation.h"
#include "game/behaviours/RotationXYZ.h"
#include "game/behaviours/Rotator.h"
#include "game/behaviours/SinMove.h"
#include "game/behaviours/SinRotate.h"
#include "game/behaviours/SinScale.h"
#include "game/behaviours/UIAutoRotate.h"

using engine::Time;
using engine::Vec3;
using engine::Quaternion::Euler;

void Rotator::Update() {
    // Scaled by frame time, so the turn rate does not depend on the frame rate.
    GetTransform()->Rotate(Vec3(0.f, rotationSpeed * Time::DeltaTime(), 0.f));
}

void AutoRotate::Update() {
    engine::Transform* t = GetTransform();
    // Multiplying on the left turns about the world up axis even when the object is tilted. The
    // step is not scaled by frame time: a speed of 10 makes 600 degrees a second at 60 frames.
    t->SetRotation(engine::Quaternion::AngleAxis(speed, Vec3(0, 1, 0)) * t->GetRotation());
}

void AutoRotate::Stop() {
    // Zeroed before the tween starts, otherwise Update would keep adding its turn on top of the
    // eased rotation.
    speed = 0.f;
    engine::DORotate(GetTransform(), Vec3(0.f), 0.5f, engine::RotateMode::Fast);
}

void UIAutoRotate::Update() {
    engine::Transform* t = GetTransform();
    // A fixed step per frame about the world z axis, again multiplied on the left.
    t->SetRotation(engine::Quaternion::AngleAxis(static_cast<float>(speed), Vec3(0, 0, 1)) *
                   t->GetRotation());
}

void Rotate::OnEnable() {
    // Starts from the present pose, so enabling the component does not make the object jump.
    angles = GetTransform()->GetEulerAngles();
}

void Rotate::Update() {
    angles += speed * (ignorePause ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // The full rotation is rebuilt from angles each frame, so turns made by other code while this
    // is enabled are overwritten.
    GetTransform()->SetRotation(Euler(angles));
}

void RotationXYZ::Update() {
    // rot gives the axis and the share of each angle, speed the rate: rot (0, 1, 0) with speed 90
    // turns 90 per second about y.
    GetTransform()->Rotate(rot * (speed * Time::DeltaTime()));
}

void Rotation::Update() {
    engine::Transform* t = GetTransform();
    // The vertical axis is crossed over here: horizontal input turns about y, vertical input about
    // x. Full input gives 20 per second, and the y turn is applied first.
    t->Rotate(Vec3(0.f, engine::Input::GetAxis("Horizontal") * Time::DeltaTime() * 20.f, 0.f));
    t->Rotate(Vec3(engine::Input::GetAxis("Vertical") * Time::DeltaTime() * 20.f, 0.f, 0.f));
}

void RotateRandomlyOnEnable::OnEnable() {
    // The three angles are drawn independently, and the result replaces whatever rotation the
    // object had.
    const float x = engine::Random::Value(), y = engine::Random::Value(), z = engine::Random::Value();
    GetTransform()->SetRotation(Euler(Vec3(360.f * x, 360.f * y, 360.f * z)));
}

// Runs in LateUpdate, so it sees where the target ended up after this frame's Update calls.
void LookAtY::LateUpdate() {
    engine::Transform* t = GetTransform();
    const Vec3 target = toLookAt.Get() ? toLookAt->GetPosition() : Vec3(0.f);
    const Vec3 look = engine::Quaternion::EulerAngles(
        engine::Quaternion::LookRotation(target - t->GetPosition(), Vec3(0, 1, 0)));
    const Vec3 own = t->GetEulerAngles();
    // Only the y angle comes from the look direction; the object's own x and z angles are kept, so
    // it does not tip towards a higher or lower target.
    t->SetRotation(Euler(Vec3(own.x, look.y, own.z)));
}

// Follows the target as a child would, without changing the hierarchy. The offset is in the
// target's local space and the rotation offset is applied on top of its rotation; scale is not
// followed. With no target the object stays where it is.
void Reparent::LateUpdate() {
    engine::Transform* to = target.Get();
    if (!to) return;
    GetTransform()->SetPosition(to->TransformPoint(offset));
    GetTransform()->SetRotation(to->GetRotation() * Euler(rotationOffset));
}

void DelayedTransform::Awake() {
    // The rest place in the parent's space, from which Update derives the target on each frame.
    defaultLocalPosition = GetTransform()->GetLocalPosition();
}
void DelayedTransform::OnEnable() {
    // Restarts the trail from where the object is now, so a stale position from before it was
    // disabled is not used.
    currentPosition = GetTransform()->GetPosition();
}

// Tracks the part in world space, so the parent's movement does not carry it along. The target is
// the rest place seen through the parent, plus offset along the world axes.
void DelayedTransform::Update() {
    engine::Transform* t = GetTransform();
    engine::Transform* parent = t->GetParent();
    const Vec3 target =
        (parent ? parent->TransformPoint(defaultLocalPosition) : defaultLocalPosition) + offset;
    if (delayed) {
        const Vec3 away = currentPosition - target;
        const float d = glm::length(away);
        // Inside the radius the part stays put. Beyond it, it moves towards the nearest point of
        // the radius, not the centre: with radius 0.1, distance 0.5 and lerp 0.35 it covers 0.35 *
        // 0.4 = 0.14 and ends 0.36 away. For a radius of zero or more, the test also keeps the
        // division by d from meeting zero.
        if (d > delayRadius) {
            const Vec3 aim = target + away / d * delayRadius;
            currentPosition += (aim - currentPosition) * engine::Mathf::Clamp01(followPositionLerp);
        }
    } else {
        // Without the delay, the part closes a fixed share of the gap each frame; the clamp
        // prevents overshooting the target.
        currentPosition += (target - currentPosition) * engine::Mathf::Clamp01(backPositionLerp);
    }
    // Written even when currentPosition did not change, since a moving parent would otherwise drag
    // the object with it.
    t->SetPosition(currentPosition);
    // The forward direction runs from the parent out to the part; lookAtParentOffset then corrects
    // for how the model is built.
    if (lookAtParent && parent)
        t->SetRotation(
            engine::Quaternion::LookRotation(currentPosition - parent->GetPosition(), Vec3(0, 1, 0)) *
            Euler(lookAtParentOffset));
}

// Draws the speed once for FixedUpdate to use; another call draws a new one.
void Move::Init() {
    speed = engine::Random::Range(minSpeed, maxSpeed);
}
void Move::FixedUpdate() {
    // axis is not normalised, so its length scales the speed.
    GetTransform()->SetPosition(GetTransform()->GetPosition() + axis * (speed * Time::FixedDeltaTime()));
}

void ArtificialGravity::Awake() {
    body = GetComponent<engine::Rigidbody>();
}
void ArtificialGravity::FixedUpdate() {
    engine::Rigidbody* b = body.Get();
    // A sleeping body is left alone so that it can stay at rest, and a kinematic one is not driven
    // by forces.
    if (b && !b->IsSleeping() && !b->IsKinematic()) b->AddForce(gravity, engine::ForceMode::Force);
}

// A sine with flatter tops: the larger f is, the longer the value stays near its extremes, while
// the peaks remain at 1 and -1. With f 3 and a sine of 0.5, the root is sqrt(10 / 3.25), about
// 1.754, and the result about 0.877. For f 0 the root would be 1, so the plain sine is returned.
float SinMove::FlatSin(float x, float f) {
    const float s = std::sin(x);
    if (f == 0.f) return s;
    return s * std::sqrt((f * f + 1.f) / (f * f * s * s + 1.f));
}

// UI elements are read by anchored position with z from the local position, other objects by local
// position. WritePosition uses the same split, so a value read can be written back unchanged.
Vec3 SinMove::ReadPosition() const {
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
        const engine::Vec2 a = rt->GetAnchoredPosition();
        return Vec3(a.x, a.y, GetTransform()->GetLocalPosition().z);
    }
    return GetTransform()->GetLocalPosition();
}

void SinMove::WritePosition(const Vec3& p) {
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
        rt->SetAnchoredPosition(engine::Vec2(p.x, p.y));
        // Read back after the anchored position is set, so that writing z does not restore the old
        // x and y.
        Vec3 l = GetTransform()->GetLocalPosition();
        l.z = p.z;
        GetTransform()->SetLocalPosition(l);
        return;
    }
    GetTransform()->SetLocalPosition(p);
}

void SinMove::OnEnable() {
    // The start position and random phase are taken only once. Taking them again on a later enable
    // would make a position in mid-swing the new centre.
    if (firstEnable) {
        firstEnable = false;
        startPos = ReadPosition();
        if (randomStartTime) timeOffset += engine::Random::Value() * 1000.f;
    }
    Evaluate();
}

void SinMove::Evaluate() {
    // Based on the shared game clock, so objects with equal offsets and speeds move in step,
    // however late they were enabled.
    const float time = Time::GetTime() * globalTimeScale + timeOffset + globalTimeOffset;
    // factorOffset shifts the wave in units of amount: with amount 2 and factorOffset 1, the range
    // is 0 to 4 instead of -2 to 2.
    Vec3 d;
    for (int i = 0; i < 3; ++i)
        d[i] = amount[i] *
               (factorOffset[i] + FlatSin(time * speed[i] + offset[i], static_cast<float>(flatness)));
    // With addToCurrentPosition each call adds its displacement to where the object already is;
    // otherwise it is measured from startPos and does not build up.
    const Vec3 base = addToCurrentPosition ? ReadPosition() : startPos;
    // rotateMove turns the displacement by the object's local rotation, so it moves along its own
    // axes.
    WritePosition(rotateMove ? base + GetTransform()->GetLocalRotation() * (d + valueOffset)
                             : base + d + valueOffset);
}

void SinRotate::OnEnable() {
    // The rest rotation is kept from the first enable, so a later one does not take a swayed pose
    // as the centre.
    if (firstEnable) {
        firstEnable = false;
        startRot = GetTransform()->GetLocalRotation();
    }
    // The clock restarts on each enable, unlike the start rotation.
    t = randomStartTime ? engine::Random::Value() * 1000.f : 0.f;
    Evaluate();
}

void SinRotate::FixedUpdate() {
    // Evaluated before the clock advances, so the first step repeats the pose set in OnEnable.
    Evaluate();
    t += Time::FixedDeltaTime();
}

void SinRotate::Evaluate() {
    const float u = t + timeOffset, f = static_cast<float>(flatness);
    const float x = amount.x * (factorOffset.x + SinMove::FlatSin(u * speed.x + offset.x, f));
    const float y = amount.y * (factorOffset.y + SinMove::FlatSin(u * speed.y + offset.y, f));
    const float z = amount.z * (factorOffset.z + SinMove::FlatSin(std::sin(u * speed.z + offset.z), f));
    // The sway is multiplied on the right, so it turns about the axes of the rest pose.
    GetTransform()->SetLocalRotation(startRot * Euler(Vec3(x, y, z)));
}

float SinScale::Now() const {
    // Real time keeps running while the game clock is paused, which lets the pulse go on.
    return ignorePause ? Time::RealtimeSinceStartup() : Time::GetTime();
}

void SinScale::OnEnable() {
    if (firstEnable) {
        firstEnable = false;
        // The random phase is added once, not on each enable, so timeOffset does not keep growing.
        if (randomStartTime) timeOffset += engine::Random::Value() * 1000.f;
    }
    // Time is counted from this moment, so each enable begins the pulse at the same phase.
    startTime = Now();
    Evaluate();
}

void SinScale::Evaluate() {
    const float time = (Now() - startTime) * globalTimeScale + timeOffset + globalTimeOffset;
    Vec3 s;
    // valueOffset is the middle of the pulse, because the scale is replaced and not multiplied:
    // amount 0.1 with valueOffset 1 runs from 0.9 to 1.1.
    for (int i = 0; i < 3; ++i)
        s[i] = amount[i] * SinMove::FlatSin(time * speed[i] + offset[i], static_cast<float>(flatness)) +
               valueOffset[i];
    GetTransform()->SetLocalScale(s);
}

void Follow3D::Awake() {
    // Noted before OnEnable fills followerCam, after which the field no longer tells whether a
    // camera was assigned.
    useMainCamera = !followerCam.Get();
}

// Looks the main camera up again on each enable, so a change of main camera is picked up then.
void Follow3D::OnEnable() {
    if (useMainCamera) followerCam = engine::Camera::Main();
    if (toFollowUseMainCamera) toFollowCam = engine::Camera::Main();
}

void Follow3D::LateUpdate() {
    engine::ui::RectTransform* rt = toFollow.Get();
    engine::Camera* cam = followerCam.Get();
    if (!rt || !follower.Get() || !cam) return;
    const auto corners = rt->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre of the element.
    const Vec3 c = (corners[0] + corners[2]) * 0.5f;
    // Without toFollowCam the corners are taken as screen coordinates already.
    const Vec3 p = toFollowCam.Get() ? toFollowCam->WorldToScreenPoint(c) : c;
    follower->SetPosition(cam->ScreenPointToRay(Vec3(p.x, p.y, 0.f)).GetPoint(distToCamera));
}

// Replaces the whole local pose; t must not be null.
void LocalTransform::ApplyTo(engine::Transform* t) const {
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(Euler(localRotation));
    t->SetLocalScale(localScale);
}

void LocalTransform::Lerp(engine::Transform* t, const LocalTransform& a, const LocalTransform& b, float k) {
    k = engine::Mathf::Clamp01(k);
    t->SetLocalPosition(glm::mix(a.localPosition, b.localPosition, k));
    // Angles are mixed as plain numbers, not along the shortest arc: from 350 to 10, k 0.5 gives
    // 180.
    t->SetLocalRotation(Euler(glm::mix(a.localRotation, b.localRotation, k)));
    t->SetLocalScale(glm::mix(a.localScale, b.localScale, k));
}

ENGINE_TYPE(Rotator, "Rotator", engine::Component) {
    t.Field("rotationSpeed", &Rotator::rotationSpeed);
}
ENGINE_TYPE(AutoRotate, "AutoRotate", engine::Component) {}
ENGINE_TYPE(UIAutoRotate, "UIAutoRotate", engine::Component) {
    t.Field("speed", &UIAutoRotate::speed);
}
ENGINE_TYPE(Rotate, "Rotate", engine::Component) {
    t.Field("speed", &Rotate::speed).Field("ignorePause", &Rotate::ignorePause);
}
ENGINE_TYPE(RotationXYZ, "RotationXYZ", engine::Component) {
    t.Field("rot", &RotationXYZ::rot).Field("speed", &RotationXYZ::speed);
}
ENGINE_TYPE(Rotation, "Rotation", engine::Component) {}
ENGINE_TYPE(RotateRandomlyOnEnable, "RotateRandomlyOnEnable", engine::Component) {}
ENGINE_TYPE(LookAtY, "LookAtY", engine::Component) {
    t.Field("toLookAt", &LookAtY::toLookAt);
}
ENGINE_TYPE(Reparent, "Reparent", engine::Component) {
    t.Field("target", &Reparent::target)
        .Field("offset", &Reparent::offset)
        .Field("rotationOffset", &Reparent::rotationOffset);
}
ENGINE_TYPE(DelayedTransform, "DelayedTransform", engine::Component) {
    using D = DelayedTransform;
    t.Field("delayRadius", &D::delayRadius)
        .Field("offset", &D::offset)
        .Field("backPositionLerp", &D::backPositionLerp)
        .Field("followPositionLerp", &D::followPositionLerp)
        .Field("lookAtParent", &D::lookAtParent)
        .Field("lookAtParentOffset", &D::lookAtParentOffset)
        .Field("rotationSlerp", &D::rotationSlerp)
        .Field("delayed", &D::delayed);
}
// speed is not listed, since Init derives it from the two bounds.
ENGINE_TYPE(Move, "Move", engine::Component) {
    t.Field("minSpeed", &Move::minSpeed).Field("maxSpeed", &Move::maxSpeed).Field("axis", &Move::axis);
}
ENGINE_TYPE(ArtificialGravity, "ArtificialGravity", engine::Component) {
    t.Field("gravity", &ArtificialGravity::gravity);
}
// startPos and firstEnable are left out because OnEnable manages them at run time.
ENGINE_TYPE(SinMove, "SinMove", engine::Component) {
    using S = SinMove;
    t.Field("amount", &S::amount)
        .Field("speed", &S::speed)
        .Field("offset", &S::offset)
        .Field("factorOffset", &S::factorOffset)
        .Field("timeOffset", &S::timeOffset)
        .Field("randomStartTime", &S::randomStartTime)
        .Field("rotateMove", &S::rotateMove)
        .Field("addToCurrentPosition", &S::addToCurrentPosition)
        .Field("valueOffset", &S::valueOffset)
        .Field("flatness", &S::flatness);
}
ENGINE_TYPE(SinRotate, "SinRotate", engine::Component) {
    using S = SinRotate;
    t.Field("amount", &S::amount)
        .Field("speed", &S::speed)
        .Field("offset", &S::offset)
        .Field("factorOffset", &S::factorOffset)
        .Field("timeOffset", &S::timeOffset)
        .Field("randomStartTime", &S::randomStartTime)
        .Field("flatness", &S::flatness);
}
ENGINE_TYPE(SinScale, "SinScale", engine::Component) {
    using S = SinScale;
    t.Field("amount", &S::amount)
        .Field("speed", &S::speed)
        .Field("offset", &S::offset)
        .Field("timeOffset", &S::timeOffset)
        .Field("randomStartTime", &S::randomStartTime)
        .Field("valueOffset", &S::valueOffset)
        .Field("flatness", &S::flatness)
        .Field("ignorePause", &S::ignorePause);
}
// useMainCamera is left out because Awake works it out from followerCam.
ENGINE_TYPE(Follow3D, "Follow3D", engine::Component) {
    using F = Follow3D;
    t.Field("toFollow", &F::toFollow)
        .Field("toFollowCam", &F::toFollowCam)
        .Field("toFollowUseMainCamera", &F::toFollowUseMainCamera)
        .Field("follower", &F::follower)
        .Field("followerCam", &F::followerCam)
        .Field("distToCamera", &F::distToCamera);
}
ENGINE_STRUCT(LocalTransform, "LocalTransform") {
    t.Field("localPosition", &LocalTransform::localPosition)
        .Field("localRotation", &LocalTransform::localRotation)
        .Field("localScale", &LocalTransform::localScale);
}
