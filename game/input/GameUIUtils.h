#pragma once
// Whether a screen point lies over UI. Every drag, rotation and brush ignores presses that start there.

#include <functional>

#include "engine/math/Types.h"

class GameUIUtils {
public:
    // The UI layer installs its hit test when its event system starts; without one nothing is over UI.
    static inline std::function<bool(engine::Vec2)> hitTest;
    static bool HitsUI(engine::Vec2 screenPosition) { return hitTest ? hitTest(screenPosition) : false; }
    static bool PointerOverUI();
};
