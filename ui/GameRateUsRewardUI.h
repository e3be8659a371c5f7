#pragma once
// The rate-us reward: whether the feature is open.

class GameRateUsRewardUI {
public:
    static inline bool RateUs_Reward_Open = false;
};
