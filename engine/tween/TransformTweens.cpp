/*
 * Builds tweens that animate a Transform. Small factories wrap each property in a getter and a
 * setter closure, and the DO functions pass such a pair to a Tween factory along with the end
 * value or strength and the duration, then attach the transform as the tween's target. A null
 * transform gives a default Tween instead. The closures capture the raw pointer without owning or
 * checking it, so they must not run once the transform is gone.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

// The last step for each non-null transform, so the tweens built here carry it as their target.
Tween Bind(Tween tw, Transform* t) {
    return tw.SetTarget(t);
}

// World and local variants differ only in the accessor they call; the DO functions must pair a
// getter with the setter of the same space, or the tween would start from a value in the wrong
// frame.
std::function<Vec3()> PosGet(Transform* t) {
    return [t] { return t->GetPosition(); };
}
std::function<void(Vec3)> PosSet(Transform* t) {
    return [t](Vec3 v) { t->SetPosition(v); };
}
std::function<Vec3()> LocalPosGet(Transform* t) {
    return [t] { return t->GetLocalPosition(); };
}
std::function<void(Vec3)> LocalPosSet(Transform* t) {
    return [t](Vec3 v) { t->SetLocalPosition(v); };
}
std::function<Vec3()> ScaleGet(Transform* t) {
    return [t] { return t->GetLocalScale(); };
}
std::function<void(Vec3)> ScaleSet(Transform* t) {
    return [t](Vec3 v) { t->SetLocalScale(v); };
}
std::function<Quat()> RotGet(Transform* t) {
    return [t] { return t->GetRotation(); };
}
std::function<void(Quat)> RotSet(Transform* t) {
    return [t](Quat q) { t->SetRotation(q); };
}
std::function<Vec3()> EulerGet(Transform* t) {
    return [t] { return t->GetEulerAngles(); };
}
std::function<void(Vec3)> EulerSet(Transform* t) {
    return [t](Vec3 e) { t->SetEulerAngles(e); };
}
std::function<Vec3()> LocalEulerGet(Transform* t) {
    return [t] { return t->GetLocalEulerAngles(); };
}
std::function<void(Vec3)> LocalEulerSet(Transform* t) {
    return [t](Vec3 e) { t->SetLocalEulerAngles(e); };
}
std::function<Quat()> LocalRotGet(Transform* t) {
    return [t] { return t->GetLocalRotation(); };
}
std::function<void(Quat)> LocalRotSet(Transform* t) {
    return [t](Quat q) { t->SetLocalRotation(q); };
}

// One axis of a vector property.
Tween AxisTween(Transform* t, std::function<Vec3()> get, std::function<void(Vec3)> set, int axis, float end,
                float duration) {
    if (!t) return Tween();
    // The getter reduces the vector to one component, so the tween itself runs on a single float;
    // get is copied because the setter needs it too.
    return Bind(Tween::To([get, axis] { return get()[axis]; },
                          [get, set, axis](float v) {
                              // Reads the whole vector again on each write, so the other two
                              // components keep what other code has set. With axis 1 and v = 5, a
                              // current (1, 2, 3) becomes (1, 5, 3). This lets an X and a Y tween
                              // run on the same property together.
                              Vec3 p = get();
                              p[axis] = v;
                              set(p);
                          },
                          end, duration),
                t);
}

// Writes all three components at each update, so it overrides an axis tween running on the same
// property, unlike two tweens on separate axes.
Tween VecTween(Transform* t, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
               float duration) {
    if (!t) return Tween();
    // get and set are by-value parameters not used again, so they can be moved.
    return Bind(Tween::To(std::move(get), std::move(set), end, duration), t);
}

}  // namespace

Tween DOMove(Transform* t, Vec3 e, float d) {
    return t ? VecTween(t, PosGet(t), PosSet(t), e, d) : Tween();
}
Tween DOMoveX(Transform* t, float e, float d) {
    // Axis 0, 1 and 2 stand for x, y and z here and in the functions below.
    return t ? AxisTween(t, PosGet(t), PosSet(t), 0, e, d) : Tween();
}
Tween DOMoveY(Transform* t, float e, float d) {
    return t ? AxisTween(t, PosGet(t), PosSet(t), 1, e, d) : Tween();
}
Tween DOMoveZ(Transform* t, float e, float d) {
    return t ? AxisTween(t, PosGet(t), PosSet(t), 2, e, d) : Tween();
}
Tween DOLocalMove(Transform* t, Vec3 e, float d) {
    return t ? VecTween(t, LocalPosGet(t), LocalPosSet(t), e, d) : Tween();
}
Tween DOLocalMoveX(Transform* t, float e, float d) {
    return t ? AxisTween(t, LocalPosGet(t), LocalPosSet(t), 0, e, d) : Tween();
}
Tween DOLocalMoveY(Transform* t, float e, float d) {
    return t ? AxisTween(t, LocalPosGet(t), LocalPosSet(t), 1, e, d) : Tween();
}
Tween DOLocalMoveZ(Transform* t, float e, float d) {
    return t ? AxisTween(t, LocalPosGet(t), LocalPosSet(t), 2, e, d) : Tween();
}

Tween DOScale(Transform* t, Vec3 e, float d) {
    // Reads and writes the local scale, so scaling of the parents still applies on top.
    return t ? VecTween(t, ScaleGet(t), ScaleSet(t), e, d) : Tween();
}
Tween DOScale(Transform* t, float e, float d) {
    // Spreads one number over all axes, so 2 means (2, 2, 2); the overload it calls handles null.
    return DOScale(t, Vec3(e), d);
}
Tween DOScaleX(Transform* t, float e, float d) {
    return t ? AxisTween(t, ScaleGet(t), ScaleSet(t), 0, e, d) : Tween();
}
Tween DOScaleY(Transform* t, float e, float d) {
    return t ? AxisTween(t, ScaleGet(t), ScaleSet(t), 1, e, d) : Tween();
}
Tween DOScaleZ(Transform* t, float e, float d) {
    return t ? AxisTween(t, ScaleGet(t), ScaleSet(t), 2, e, d) : Tween();
}

Tween DORotate(Transform* t, Vec3 e, float d, RotateMode mode) {
    if (!t) return Tween();
    // Animates the three Euler angles, and mode is passed on to ToEulerAngles. DORotateQuaternion
    // takes a rotation as its end value instead and has no mode.
    return Bind(Tween::ToEulerAngles(EulerGet(t), EulerSet(t), e, d, mode), t);
}
Tween DOLocalRotate(Transform* t, Vec3 e, float d, RotateMode mode) {
    if (!t) return Tween();
    return Bind(Tween::ToEulerAngles(LocalEulerGet(t), LocalEulerSet(t), e, d, mode), t);
}
Tween DORotateQuaternion(Transform* t, Quat e, float d) {
    if (!t) return Tween();
    return Bind(Tween::To(RotGet(t), RotSet(t), e, d), t);
}
Tween DOLocalRotateQuaternion(Transform* t, Quat e, float d) {
    if (!t) return Tween();
    return Bind(Tween::To(LocalRotGet(t), LocalRotSet(t), e, d), t);
}
Tween DOLookAt(Transform* t, Vec3 towards, float d, Vec3 up) {
    if (!t) return Tween();
    // The end is a function, so the direction comes from the transform's position when it is
    // called, not when the tween is created. The point to look at is captured by value and stays
    // fixed even if the object it came from moves.
    auto end = [t, towards, up] {
        Vec3 dir = towards - t->GetPosition();
        // When the transform sits exactly on the point there is no direction to look along, so its
        // current rotation becomes the end value.
        return Vector3::SqrMagnitude(dir) > 0.f ? Quaternion::LookRotation(dir, up) : t->GetRotation();
    };
    // The other rotation tweens pass a finished end value; this one has to give the plugin a
    // function, so it builds the plugin itself and goes through Create.
    return Bind(
        Tween::Create(
            std::make_unique<tween_detail::QuatPlugin>(RotGet(t), RotSet(t), std::function<Quat()>(end)), d),
        t);
}

Tween DOPunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    // Punches the local position, so a parent that moves meanwhile still carries the transform
    // along.
    return Bind(Tween::Punch(LocalPosGet(t), LocalPosSet(t), punch, d, vibrato, elasticity), t);
}
Tween DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    return Bind(Tween::Punch(ScaleGet(t), ScaleSet(t), punch, d, vibrato, elasticity), t);
}
Tween DOPunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    // The punch vector applies to local Euler angles, one component per axis, and not to a
    // rotation axis.
    return Bind(Tween::Punch(LocalEulerGet(t), LocalEulerSet(t), punch, d, vibrato, elasticity), t);
}
Tween DOShakePosition(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    // Duration comes before strength here, the reverse of the punch functions. Both parameters can
    // be plain floats in the overload below, so swapped arguments would still compile.
    return Bind(Tween::Shake(LocalPosGet(t), LocalPosSet(t), d, strength, vibrato, randomness, fadeOut), t);
}
Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    // Equal strength on all three axes; null is handled by the overload it calls.
    return DOShakePosition(t, d, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    return Bind(Tween::Shake(LocalEulerGet(t), LocalEulerSet(t), d, strength, vibrato, randomness, fadeOut),
                t);
}
Tween DOShakeScale(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    return Bind(Tween::Shake(ScaleGet(t), ScaleSet(t), d, strength, vibrato, randomness, fadeOut), t);
}

Tween DOJump(Transform* t, Vec3 e, float power, int jumps, float d) {
    if (!t) return Tween();
    // Jumps in world space, while DOLocalJump below uses the parent's space, so e must be given in
    // the matching one. Duration is the last argument, after power and jumps.
    return Bind(Tween::Jump(PosGet(t), PosSet(t), e, power, jumps, d), t);
}
Tween DOLocalJump(Transform* t, Vec3 e, float power, int jumps, float d) {
    if (!t) return Tween();
    return Bind(Tween::Jump(LocalPosGet(t), LocalPosSet(t), e, power, jumps, d), t);
}

}  // namespace engine
