#pragma once
// The layer the ice block's chunks and sculpture sit on, for the chisel's and the sponge's rays.

#include "engine/physics/LayerMask.h"

struct IceLayers {
    static constexpr int kBrokenLayer = 9;
    // Named on first use, so content can place objects on layer 9 and rays ask for "Broken".
    static int Broken() {
        int l = engine::LayerMask::NameToLayer("Broken");
        if (l < 0) {
            engine::LayerMask::SetLayerName(kBrokenLayer, "Broken");
            l = kBrokenLayer;
        }
        return l;
    }
    static int BrokenMask() { return 1 << Broken(); }
};
