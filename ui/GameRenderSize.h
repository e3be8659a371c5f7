#pragma once
// A developer's readout of the size of what its object draws.

#include "engine/core/Component.h"

class GameRenderSize : public engine::Component {
public:
    // Logs "Size: (x, y, z)"; nothing without a renderer.
    void ShowSize();
};
