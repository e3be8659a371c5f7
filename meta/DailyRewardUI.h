#pragma once
// The daily reward calendar.

#include "engine/core/Component.h"

class DailyRewardUI : public engine::Component {
public:
    static inline bool Daily_Reward_Open = false;
    // Opens the calendar when due; counted so the menu landing can be checked.
    static void CheckShowDailyRewardPop();
    static inline int checkCalls = 0;
};
