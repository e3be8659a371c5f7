#pragma once
// The calendar's reward table: one entry per day of the cycle, and what a box day pays instead when the
// unlock schedule has nothing left to give.

#include <vector>

enum class EDailyRewaradType { Coin_Reward = 0, Surprise_Box_Small = 1, Surprise_Box_Big = 2 };

struct DailyRewardData {
    EDailyRewaradType rewardType = EDailyRewaradType::Coin_Reward;
    int itemCount = 0;
};

struct DailyRewardReplaceData {
    EDailyRewaradType originType = EDailyRewaradType::Coin_Reward;
    EDailyRewaradType replacedType = EDailyRewaradType::Coin_Reward;
    int itemCount = 0;
};

struct DailyRewardGroups {
    std::vector<DailyRewardData> dailyRewards;
    std::vector<DailyRewardReplaceData> replacedDailyRewards;

    const DailyRewardReplaceData* GetReplaceData(EDailyRewaradType type) const {
        for (const auto& r : replacedDailyRewards)
            if (r.originType == type) return &r;
        return nullptr;
    }
};
