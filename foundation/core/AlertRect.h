#pragma once
// Screen rectangle (x, y from the top left, width, height) of the off-device alert.

namespace Ostrel::Native {

struct AlertRect {
    float x = 0, y = 0, width = 0, height = 0;
};
}  // namespace Ostrel::Native
