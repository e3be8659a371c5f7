#pragma once
// The glitter tabs of the brush strip.

class PaintUIGlitterControl {
public:
    static inline bool Glitter_Spray_Open = false;
};
