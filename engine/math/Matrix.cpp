/*
 * Builds and takes apart 4x4 transforms stored as columns, where columns 0 to 2 are the scaled
 * axes and column 3 is the position. TRS writes that layout directly, the getters read it back,
 * and LookAt is the inverse of a unit-scale TRS placed at the eye. The projection builders return
 * identity for ranges that would divide by zero.
 */
#include "engine/math/Matrix.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::Matrix {

Mat4 Translate(const Vec3& t) {
    return glm::translate(Mat4(1.f), t);
}
Mat4 Rotate(const Quat& q) {
    return glm::mat4_cast(Quaternion::Normalize(q));
}
Mat4 Scale(const Vec3& s) {
    return glm::scale(Mat4(1.f), s);
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = Rotate(r);
    // Scaling the rotation's columns equals R * S, so no further matrix products are needed.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.f);
    return m;
}

Mat4 Inverse(const Mat4& m) {
    return glm::inverse(m);
}
Mat4 Transpose(const Mat4& m) {
    return glm::transpose(m);
}

Mat4 Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    if (aspect == 0.f || zNear == zFar) return Mat4(1.f);
    return glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar);
}

Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return Mat4(1.f);
    return glm::orthoLH_NO(left, right, bottom, top, zNear, zFar);
}

Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    Quat r = Quaternion::LookRotation(target - eye, up);
    return Inverse(TRS(eye, r, Vec3(1.f)));
}

Vec3 MultiplyPoint(const Mat4& m, const Vec3& p) {
    Vec4 r = m * Vec4(p, 1.f);
    // With w at 0 there is no finite point to divide to, so the undivided xyz is returned.
    if (r.w == 0.f) return Vec3(r);
    return Vec3(r) / r.w;
}

Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.f));
}
Vec3 MultiplyVector(const Mat4& m, const Vec3& v) {
    return Vec3(m * Vec4(v, 0.f));
}

Vec3 GetPosition(const Mat4& m) {
    return Vec3(m[3]);
}

// Column lengths lose their signs. A scale of (2, -3, 4) reads as 2, 3, 4 with determinant -24 and
// comes back as (-2, 3, 4).
Vec3 GetLossyScale(const Mat4& m) {
    Vec3 s(Vector3::Magnitude(Vec3(m[0])), Vector3::Magnitude(Vec3(m[1])), Vector3::Magnitude(Vec3(m[2])));
    // A mirrored basis keeps its handedness flip on x.
    if (glm::determinant(Mat3(m)) < 0.f) s.x = -s.x;
    return s;
}

Quat GetRotation(const Mat4& m) {
    // Only the Z and Y axes are used; LookRotation rebuilds X, which drops scale and mirroring.
    Vec3 f = Vec3(m[2]), u = Vec3(m[1]);
    return Quaternion::LookRotation(f, u);
}

}  // namespace engine::Matrix
