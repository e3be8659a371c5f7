#pragma once
// A cutting plane: a point and a normal used as given (never normalised, so side values scale with it).

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace MeshSplitting {

class PlaneMath {
public:
    engine::Vec3 Point{0.f, 0.f, 0.f};
    engine::Vec3 Normal{0.f, 1.f, 0.f};

    PlaneMath() = default;
    PlaneMath(const engine::Vec3& point, const engine::Vec3& normal) : Point(point), Normal(normal) {}
    // The transform's world position and world up direction.
    explicit PlaneMath(const engine::Transform* t);

    // Parameter at which the segment meets the plane; a side parallel to the plane gives inf or NaN,
    // which callers read as not crossed.
    float LineIntersect(const engine::Vec3& lineStart, const engine::Vec3& lineEnd) const;
    // Positive on the side the normal points to.
    float PointSide(const engine::Vec3& point) const;
    float PointSideNormalized(const engine::Vec3& point) const;
};

}  // namespace MeshSplitting
