/*
 * Measures points and segments against the plane by projecting them on its normal.
 */
#include "steps/decorating/splitter/PlaneMath.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace MeshSplitting {

PlaneMath::PlaneMath(const engine::Transform* t) {
    // Without a transform the defaults stay: a plane through the world origin facing up.
    if (!t) return;
    Point = t->GetPosition();
    Normal = t->Up();
}

float PlaneMath::LineIntersect(const engine::Vec3& lineStart, const engine::Vec3& lineEnd) const {
    // With the plane at y = 0, a segment from y = -1 to y = 3 gives 1 / 4 = 0.25.
    return glm::dot(Normal, Point - lineStart) / glm::dot(Normal, lineEnd - lineStart);
}

float PlaneMath::PointSide(const engine::Vec3& point) const {
    return glm::dot(Normal, point - Point);
}

float PlaneMath::PointSideNormalized(const engine::Vec3& point) const {
    const engine::Vec3 d = point - Point;
    const float len = glm::length(d);
    if (len <= 1e-5f) return 0.f;
    return glm::dot(Normal, d / len);
}

}  // namespace MeshSplitting
