// Answers the stage's questions about the level in play. Installed at load, so the stage reads the
// controller's flags even before a controller wakes (tests set them directly).

#include "game/flow/GameManager.h"
#include "game/stage/StageHooks.h"

namespace Game {

namespace {
const bool installed = [] {
    StageHooks& h = StageHooks::Get();
    h.repairLevel = [] { return GameManager::isRepairSculptures; };
    h.revengeLevel = [] { return GameManager::isRevengeLevel; };
    h.boardMode = [] { return GameManager::PriceOfferBoardMode; };
    h.iceLevel = [] {
        GameManager* gm = GameManager::inst;
        return gm && gm->GetLevel() && gm->GetLevel()->levelMode == ELevelMode::Ice_Sculpt;
    };
    h.day = [] { return GameManager::inst ? GameManager::inst->GetDay() : -1; };
    return true;
}();
}  // namespace

}  // namespace Game
