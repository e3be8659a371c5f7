#pragma once
// 4x4 matrix helpers. Column vectors (glm): M * p. Camera view space is left-handed and looks down +Z;
// projections map it to OpenGL clip space (depth -1 at near, +1 at far).

#include "engine/math/Types.h"

namespace engine::Matrix {

inline Mat4 Identity() {
    return Mat4(1.f);
}
Mat4 Translate(const Vec3& t);
Mat4 Rotate(const Quat& q);
Mat4 Scale(const Vec3& s);
// Translation * Rotation * Scale: scale applied first.
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
Mat4 Inverse(const Mat4& m);
Mat4 Transpose(const Mat4& m);

// Vertical field of view in degrees.
Mat4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
// World-to-camera matrix for a camera at `eye` looking at `target`.
Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

// Point with the full projective divide.
Vec3 MultiplyPoint(const Mat4& m, const Vec3& p);
// Point through an affine matrix (no divide).
Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p);
Vec3 MultiplyVector(const Mat4& m, const Vec3& v);

Vec3 GetPosition(const Mat4& m);
// Rotation of an affine matrix with its scale removed.
Quat GetRotation(const Mat4& m);
Vec3 GetLossyScale(const Mat4& m);

}  // namespace engine::Matrix
