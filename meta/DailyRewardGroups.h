#pragma once
// The calendar's reward table: one entry per day of the cycle, and what a box day pays instead when the
// unlock schedule has nothing left to give.

#include <vector>

#include "meta/DailyRewardData.h"
#include "meta/DailyRewardReplaceData.h"

struct DailyRewardGroups {
    std::vector<DailyRewardData> dailyRewards;
    std::vector<DailyRewardReplaceData> replacedDailyRewards;

    const DailyRewardReplaceData* GetReplaceData(EDailyRewaradType type) const {
        for (const auto& r : replacedDailyRewards)
            if (r.originType == type) return &r;
        return nullptr;
    }
};
