#pragma once
// The claim-reward screen's "no thanks" control, shown after a remote-tuned delay.

#include "game/behaviours/EnableIn.h"

class EnableInClaimReward : public EnableIn {
public:
    // Seconds before the control shows (remote "noneed").
    static inline float Delay = 3.f;
    void OnEnable() override {
        delay = Delay;
        EnableIn::OnEnable();
    }
};
