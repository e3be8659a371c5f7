#pragma once
// Shadows off on weak devices.

#include "engine/core/Component.h"

class TierShadows : public engine::Component {
public:
    int minimalTier = 2;
    // The device's graphics tier (desktops and current phones: 3).
    static inline int DeviceTier = 3;
    static inline float DefaultShadowDistance = 40.f;
    void Awake() override;
};
