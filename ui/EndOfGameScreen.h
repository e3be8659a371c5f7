#pragma once
// The end-of-level screen: its switches and the events it raises.

#include "engine/core/Event.h"

class EndOfGameScreen {
public:
    static inline bool ClaimRVShowAmount = false;
    static inline bool DirectGift = true;
    static inline engine::Event<> OnRewardCollected;
    static inline engine::Event<> OnShowPolaroid;
    static inline engine::Event<int> OnStar;
};
