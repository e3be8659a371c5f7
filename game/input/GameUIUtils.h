#pragma once
// Whether a screen point lies over UI. Every drag, rotation and brush ignores presses that start there.

#include <functional>

#include "engine/math/Types.h"

class GameUIUtils {
public:
    // Tests may replace the hit test; by default it asks the current UI event system (none: nothing is UI).
    static inline std::function<bool(engine::Vec2)> hitTest;
    static bool HitsUI(engine::Vec2 screenPosition);
    static bool PointerOverUI();
};
