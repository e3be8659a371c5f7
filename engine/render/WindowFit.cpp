/*
 * Shrinks a wanted window size by one common factor so that it fits the share of the screen it may
 * use.
 */
#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2i FitWindowSize(Vec2i wanted, Vec2i usable, float fill) {
    if (wanted.x <= 0 || wanted.y <= 0) return Vec2i(1, 1);
    if (usable.x <= 0 || usable.y <= 0) return wanted;
    const float roomX = static_cast<float>(usable.x) * fill;
    const float roomY = static_cast<float>(usable.y) * fill;
    // The 1 in the minimum prevents enlarging. Wanted 1600x800 with room for 800x500 gives ratios
    // 0.5 and 0.625, so the result is 800x400.
    const float scale =
        std::min({1.f, roomX / static_cast<float>(wanted.x), roomY / static_cast<float>(wanted.y)});
    return Vec2i(std::max(1, static_cast<int>(std::floor(static_cast<float>(wanted.x) * scale))),
                 std::max(1, static_cast<int>(std::floor(static_cast<float>(wanted.y) * scale))));
}

}  // namespace engine
