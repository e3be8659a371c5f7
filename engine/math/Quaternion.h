#pragma once
// Rotations. Left-handed, Y up, Z forward, degrees. A positive angle about an axis turns clockwise when
// looking along the axis (about Up, Forward turns towards Right). Multiply a Quat by a Vec3 to rotate it.

#include "engine/math/Types.h"

namespace engine::Quaternion {

inline Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

// Rotation by the given Euler angles, applied Z first, then X, then Y (all about the fixed axes).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
// Euler angles (each 0..360) that Euler() turns back into the same rotation.
Vec3 EulerAngles(const Quat& q);

// An angle folded into [0, 360).
float WrapDegrees(float deg);
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle (degrees) and unit axis of q; identity gives 0 about Right.
void ToAngleAxis(const Quat& q, float& degrees, Vec3& axis);

// Rotation whose Forward is `forward` and whose Up is as close to `up` as it can be. A zero forward gives
// Identity; an up parallel to forward falls back to the shortest turn from Forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.f, 1.f, 0.f));
Quat FromToRotation(const Vec3& from, const Vec3& to);

float Dot(const Quat& a, const Quat& b);
// Angle in degrees (0..180) between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);

// Spherical interpolation along the shorter arc; t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
// Normalized linear interpolation along the shorter arc.
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);

inline Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}

}  // namespace engine::Quaternion
