#include "foundation/core/MathUtil.h"

#include <cmath>

#include "foundation/core/FoundationLog.h"

namespace Ostrel::Core {

bool MathUtil::Approximately(float a, float b, float errorRange) {
    return std::fabs(a - b) <= errorRange;
}

float MathUtil::WrapAngle(float angle) {
    if (!std::isfinite(angle)) {
        LogWarning("MathUtil->WrapAngle: angle is not finite, using 0");
        return 0.f;
    }
    // Far-off angles would need millions of steps (or never move in float); bring them near first.
    if (std::fabs(angle) > 3600.f) angle = std::fmod(angle, 360.f);
    while (angle > 180.f)
        angle -= 360.f;
    while (angle < -180.f)
        angle += 360.f;
    return angle;
}

}  // namespace Ostrel::Core
