#pragma once
// Marks the objects of the painting step's visual mask.

#include "engine/core/Component.h"

class SplitMaskFlag : public engine::Component {
public:
    // Switches the glitter look of the mask's own material.
    void ChangeGlitterChange(bool useGlitter);
};
