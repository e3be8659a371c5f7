/*
 * An axis-aligned box whose corners are derived from centre and half-size on demand, so growing it
 * to fit something goes through SetMinMax. A default box is a point at the origin, and Encapsulate
 * keeps that point inside.
 */
#pragma once

#include "engine/math/Ray.h"

namespace engine {

// Axis-aligned box by centre and half-size.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    Vec3 Size() const { return extents * 2.f; }
    void SetSize(const Vec3& s) { extents = s * 0.5f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    // Expects mn <= mx on each axis; swapped corners give negative extents, and Contains then
    // rejects every point. On one axis, 1 and 5 give extent 2 and centre 3.
    void SetMinMax(const Vec3& mn, const Vec3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    void Encapsulate(const Vec3& p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    // The amount is added to the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    void Expand(const Vec3& amount) { extents += amount * 0.5f; }

    // Faces count as inside.
    bool Contains(const Vec3& p) const {
        Vec3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& b) const {
        Vec3 amn = Min(), amx = Max(), bmn = b.Min(), bmx = b.Max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    // Clamps per axis, so a point inside comes back unchanged and its SqrDistance is 0.
    Vec3 ClosestPoint(const Vec3& p) const { return Vector3::Max(Min(), Vector3::Min(Max(), p)); }
    float SqrDistance(const Vec3& p) const { return Vector3::SqrMagnitude(ClosestPoint(p) - p); }

    // Slab test. Distance is 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
