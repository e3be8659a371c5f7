#pragma once
// Sizes a desktop window so that all of it shows on the screen it opens on.

#include "engine/math/Types.h"

namespace engine {

// `wanted` scaled down, keeping its aspect, until it fits within `fill` of the usable screen area; a size
// that already fits is kept. Never below 1 pixel a side; an unknown screen (0 or less) keeps `wanted`.
Vec2i FitWindowSize(Vec2i wanted, Vec2i usable, float fill = 0.92f);

}  // namespace engine
