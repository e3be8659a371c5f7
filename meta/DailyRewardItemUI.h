#pragma once
// One day of the calendar: its number, coin or box look, count, and the current-day and claimed marks.

#include "engine/core/Component.h"
#include "meta/DailyRewardGroups.h"

class DailyRewardItemUI : public engine::Component {
public:
    // Returns whether this is the current day.
    bool SetRewardData(int index, int dayCount, int cycleLength, const DailyRewardData& data,
                       const DailyRewardReplaceData* replace);
    void HideEffects();

private:
    engine::GameObject* Part(const char* name) const;
};
