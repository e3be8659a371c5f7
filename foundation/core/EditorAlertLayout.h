#pragma once
// Where the off-device alert's view, message and buttons sit on a screen of a given size.

#include <vector>

#include "foundation/core/AlertRect.h"

namespace Ostrel::Native {

struct EditorAlertLayout {
    AlertRect view;
    AlertRect message;
    std::vector<AlertRect> buttons;
    int fontSize = 16;
    static EditorAlertLayout Compute(float screenWidth, float screenHeight, int buttonCount);
};

}  // namespace Ostrel::Native
