/*
 * Pairs an origin with a direction in 3D and 2D, so that GetPoint measures real distance along the
 * line.
 */
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// Half-line from origin along a unit direction.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    // A near-zero d becomes a zero direction, and GetPoint then returns the origin for finite
    // distances.
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Vector3::Normalize(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vec2 origin{0.f};
    Vec2 direction{1.f, 0.f};

    Ray2D() = default;
    Ray2D(const Vec2& o, const Vec2& d) : origin(o), direction(Vector2::Normalize(d)) {}
    Vec2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
