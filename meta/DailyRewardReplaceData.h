#pragma once
// What a box day pays instead once the unlock schedule has nothing left to give.

#include "meta/DailyRewardData.h"

struct DailyRewardReplaceData {
    EDailyRewaradType originType = EDailyRewaradType::Coin_Reward;
    EDailyRewaradType replacedType = EDailyRewaradType::Coin_Reward;
    int itemCount = 0;
};
