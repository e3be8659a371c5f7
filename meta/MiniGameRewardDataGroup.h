#pragma once
// The lucky box's prize table: the best prize, its odds by boxes opened, what replaces it when no item
// is left, and the ordinary rewards.

#include <vector>

#include "meta/MiniGameRewardData.h"

struct MiniGameRewardDataGroup {
    std::vector<float> m_bestPrizeRate;
    MiniGameRewardData m_bestPrize;
    MiniGameRewardData m_bestPrizeReplace;
    std::vector<MiniGameRewardData> m_otherReward;
};
