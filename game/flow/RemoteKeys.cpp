// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"

GAME_REMOTE_TUNING(Flow) {
    RemoteTuning::Bool("surprise", Game::GameManager::AlwaysSurprise);
    RemoteTuning::Float("minnext", Game::ClearAndNextUI::MinAnimateNextProgressionOverride);
}
