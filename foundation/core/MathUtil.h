#pragma once

namespace Ostrel::Core {

struct MathUtil {
    static bool Approximately(float a, float b, float errorRange = 0.0001f);
    // Angle in degrees brought into [-180, 180]; a non-finite angle is refused with a warning and gives 0.
    static float WrapAngle(float angle);
};

}  // namespace Ostrel::Core
