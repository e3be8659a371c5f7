#pragma once
// Transform shortcuts: engine::DOMove(transform, target, 0.5f).SetEase(Ease::OutBack). Each tween is bound
// to its transform (killed with it; found by Tweens::Kill/Complete/IsTweening(transform)). A null
// transform gives an empty handle whose calls do nothing.

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

enum class Axis { X, Y, Z };

Tween DOMove(Transform* t, Vec3 endValue, float duration);
Tween DOMoveX(Transform* t, float endValue, float duration);
Tween DOMoveY(Transform* t, float endValue, float duration);
Tween DOMoveZ(Transform* t, float endValue, float duration);
Tween DOLocalMove(Transform* t, Vec3 endValue, float duration);
Tween DOLocalMoveX(Transform* t, float endValue, float duration);
Tween DOLocalMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration);

Tween DOScale(Transform* t, Vec3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);

// Euler targets in degrees (see RotateMode); quaternion targets take the shorter arc.
Tween DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quat endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quat endValue, float duration);
// Turns to face `towards` (as seen when the tween starts).
Tween DOLookAt(Transform* t, Vec3 towards, float duration, Vec3 up = Vec3(0.f, 1.f, 0.f));

Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOShakePosition(Transform* t, float duration, Vec3 strength = Vec3(1.f), int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vec3 strength = Vec3(90.f), int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vec3 strength = Vec3(1.f), int vibrato = 10,
                   float randomness = 90.f, bool fadeOut = true);

// World-space hop to endValue; DOLocalJump in the parent's space.
Tween DOJump(Transform* t, Vec3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, Vec3 endValue, float jumpPower, int numJumps, float duration);

inline int DOKill(Transform* t, bool complete = false) {
    return Tweens::Kill(t, complete);
}
inline int DOComplete(Transform* t) {
    return Tweens::Complete(t);
}

}  // namespace engine
