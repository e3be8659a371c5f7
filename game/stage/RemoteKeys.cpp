// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "game/stage/Customer.h"
#include "game/stage/PlayableDirectorSwipeControl.h"

GAME_REMOTE_TUNING(Stage) {
    RemoteTuning::Speed("byespeed", Game::Customer::SayingByeSpeedup);
    RemoteTuning::Speed("moldspeed", PlayableDirectorSwipeControl::SpeedMultiplier);
}
