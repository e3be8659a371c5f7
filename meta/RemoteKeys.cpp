// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "meta/DailyRewardUI.h"
#include "meta/MiniGameRewardUI.h"

GAME_REMOTE_TUNING(Meta) {
    DailyRewardUI::Daily_Reward_Open = true;
    // The lucky box ships on; the remote configuration may turn it off.
    MiniGameRewardUI::Luck_MiniGame_Open = true;
    RemoteTuning::Bool("luck_minigame", MiniGameRewardUI::Luck_MiniGame_Open);
}
