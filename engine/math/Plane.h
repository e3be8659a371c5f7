#pragma once

#include <cmath>

#include "engine/math/Ray.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;

    Plane() = default;
    Plane(const Vec3& inNormal, float d) : normal(Vector3::Normalize(inNormal)), distance(d) {}
    Plane(const Vec3& inNormal, const Vec3& inPoint)
        : normal(Vector3::Normalize(inNormal)), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(const Vec3& a, const Vec3& b, const Vec3& c) { Set3Points(a, b, c); }

    // Normal follows the left-hand rule: a, b, c clockwise seen from the side the normal points to.
    void Set3Points(const Vec3& a, const Vec3& b, const Vec3& c) {
        normal = Vector3::Normalize(Vector3::Cross(b - a, c - a));
        distance = -Vector3::Dot(normal, a);
    }
    void SetNormalAndPosition(const Vec3& n, const Vec3& p) {
        normal = Vector3::Normalize(n);
        distance = -Vector3::Dot(normal, p);
    }
    Plane Flipped() const { return Plane(-normal, -distance); }

    float GetDistanceToPoint(const Vec3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0.f; }
    bool SameSide(const Vec3& a, const Vec3& b) const {
        float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.f && db > 0.f) || (da <= 0.f && db <= 0.f);
    }
    Vec3 ClosestPointOnPlane(const Vec3& p) const { return p - normal * GetDistanceToPoint(p); }

    // Distance along the ray to the plane. False when parallel or when the plane is behind the origin
    // (enter is then the negative distance, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.f)) {
            enter = 0.f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.f;
    }
};

}  // namespace engine
