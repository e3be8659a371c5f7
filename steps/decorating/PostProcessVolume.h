#pragma once
// A set of screen effects (the bloom effect on the same object) that cameras with a post-processing
// layer take on while the volume is enabled. The highest priority wins; weight scales its strength.

#include "engine/core/Component.h"

class BloomEffect;

class PostProcessVolume : public engine::Component {
public:
    bool isGlobal = true;
    float weight = 1.f;
    float priority = 0.f;

    // The enabled bloom of this volume, none when it has none or it is off.
    BloomEffect* GetBloom() const;
};
