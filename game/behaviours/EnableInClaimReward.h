#pragma once

class EnableInClaimReward {
public:
    // Seconds before the "no thanks" control shows (remote "noneed").
    static inline float Delay = 3.f;
};
