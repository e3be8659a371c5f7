#pragma once
// Tolerant comparisons and the side of an uncut triangle.

#include "engine/math/Types.h"
#include "steps/decorating/splitter/PlaneMath.h"

namespace MeshSplitting {

struct SplitterHelper {
    static constexpr float Threshold = 1e-5f;

    static bool CompareVector2(const engine::Vec2& a, const engine::Vec2& b) {
        const engine::Vec2 d = a - b;
        return d.x > -Threshold && d.x < Threshold && d.y > -Threshold && d.y < Threshold;
    }
    static bool CompareVector3(const engine::Vec3& a, const engine::Vec3& b) {
        const engine::Vec3 d = a - b;
        return d.x > -Threshold && d.x < Threshold && d.y > -Threshold && d.y < Threshold &&
               d.z > -Threshold && d.z < Threshold;
    }
    // The first of the first two corners clearly off the plane decides; else the third, whatever its value.
    static float GetPlaneSide(const PlaneMath& plane, const engine::Vec3* vertices);
};

}  // namespace MeshSplitting
