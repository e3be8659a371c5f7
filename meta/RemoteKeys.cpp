// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "meta/DailyRewardUI.h"
#include "meta/MiniGameRewardUI.h"

GAME_REMOTE_TUNING(Meta) {
    DailyRewardUI::Daily_Reward_Open = true;
    MiniGameRewardUI::Luck_MiniGame_Open = false;
}
