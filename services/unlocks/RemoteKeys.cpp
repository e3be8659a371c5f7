// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"

GAME_REMOTE_TUNING(Unlocks) {
    RemoteTuning::NonNegativeInt("unlocks", Game::Unlocks::UnlocksIndex);
    RemoteTuning::NonNegativeInt("pricings", UnlockManager::UnlocksIndex);
    RemoteTuning::NonNegativeInt("pricemult", UnlockManager::PriceMultiplier);
    RemoteTuning::NonNegativeInt("rewardmult", UnlockManager::RewardMultiplier);
}
