/*
 * Places the alert's box, message and button row by fractions of the screen, in rectangles whose y
 * grows downwards, and takes the font size from the button height.
 */
#include "foundation/core/EditorAlertLayout.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Native {

EditorAlertLayout EditorAlertLayout::Compute(float W, float H, int n) {
    EditorAlertLayout l;
    float w, h;
    if (W >= H) {
        h = 0.5f * H;
        w = h * 4.f / 3.f;
    } else {
        w = 0.8f * W;
        h = w * 3.f * 0.25f;
    }
    l.view = {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
    const float mw = 0.9f * w, mh = 0.6f * h;
    l.message = {(W - mw) * 0.5f, (H - mh) * 0.5f, mw, mh};
    if (n > 0) {
        const float bh = 0.16f * h;
        // The width left after 6% side margins and 4% gaps is shared equally: w = 400 and n = 2
        // give (400 - 16 - 48) / 2 = 168.
        const float bw =
            (w - 0.04f * w * static_cast<float>(n - 1) - 0.06f * w * 2.f) / static_cast<float>(n);
        const float by = l.view.y + h - bh - 0.02f * w;
        float bx = l.view.x + 0.06f * w;
        for (int i = 0; i < n; ++i) {
            l.buttons.push_back({bx, by, bw, bh});
            bx += 0.04f * w + bw;
        }
        l.fontSize = std::max(16, static_cast<int>(std::floor(bh * 0.5f)));
    }
    return l;
}

}  // namespace Ostrel::Native
