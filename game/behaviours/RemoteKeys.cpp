// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "game/behaviours/EnableInClaimReward.h"

GAME_REMOTE_TUNING(Behaviours) {
    RemoteTuning::Float("noneed", EnableInClaimReward::Delay);
}
