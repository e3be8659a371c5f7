#pragma once
// Remote tuning of the sculpting steps (registered in RemoteKeys.cpp). The sculpting steps read their
// static settings from here when they start.

struct SculptRemoteTuning {
    static inline float MoldingStrengthScale = 1.4f;  // MoldingStep, "moldstrength"
    static inline bool OneStepMolding = true;         // MoldingStep, "moldonestep"
    static inline bool SmallTools = false;            // SculptableBrush, "smalltools"
    static inline bool SculptZoomEnabled = false;     // SculptCameraZoom, "sculptzoom"
};
