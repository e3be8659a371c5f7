// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "game/items/ItemsFiller.h"

GAME_REMOTE_TUNING(Items) {
    RemoteTuning::Bool("newfirst", ItemsFiller::NewFirst);
}
