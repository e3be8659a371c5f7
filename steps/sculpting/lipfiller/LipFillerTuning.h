#pragma once
// Statics that tune the lip filler.

struct LipFillerTuning {
    // Extra factor on the level's molding strength for the syringe.
    static inline float MoldingStrengthScale = 1.4f;
};
