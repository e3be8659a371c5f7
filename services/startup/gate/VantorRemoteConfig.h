#pragma once
// The once-per-run pass that applies the remote values every module registered, the fixed A/B values and
// the level-table group.

#include "foundation/core/GameSingleton.h"

class VantorRemoteConfig : public MonoSingleton<VantorRemoteConfig> {
public:
    void Retain() override;
    void SetABTest320(bool gems, bool resort, bool list, bool mark);
};
