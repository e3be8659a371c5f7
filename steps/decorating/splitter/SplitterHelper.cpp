/*
 * Decides which half takes an uncut triangle, passing over leading corners whose sign may be mere
 * rounding noise.
 */
#include "steps/decorating/splitter/SplitterHelper.h"

namespace MeshSplitting {

float SplitterHelper::GetPlaneSide(const PlaneMath& plane, const engine::Vec3* vertices) {
    for (int i = 0; i < 2; ++i) {
        const float d = plane.PointSide(vertices[i]);
        if (d > Threshold || d < -Threshold) return d;
    }
    return plane.PointSide(vertices[2]);
}

}  // namespace MeshSplitting
