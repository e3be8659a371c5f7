#include "meta/DailyRewardUI.h"

#include "engine/core/Reflection.h"

void DailyRewardUI::CheckShowDailyRewardPop() {
    ++checkCalls;
}

ENGINE_TYPE(DailyRewardUI, "DailyRewardUI", engine::Component) {}
