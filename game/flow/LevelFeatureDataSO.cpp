/*
 * Picks which designer list, or which entry of one, the game plays, using the A/B switch and the
 * repeat customer hooks. Both pickers go through ListOf, which turns an unset list reference into
 * null, so callers must check before use.
 */
#include "game/flow/LevelFeatureDataSO.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/flow/ClayHooks.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"

using Game::Level;
using Game::LevelData;

namespace Game {

std::vector<LevelData>* LevelFeatureDataSO::levels() {
    return ListOf(ABTest2_6_0DataManager::IsRearrangeLevels() ? Level_ABTest : Level_Control);
}

LevelData* LevelFeatureDataSO::repairSculptures() {
    std::vector<LevelData>* list = ListOf(Level_RepairSculptures);
    // Index 2 is the fallback: a count of 2 gives entry 0, 4 gives entry 1, and any other count,
    // or the debug hook, keeps 2.
    size_t index = 2;
    if (!ClayHooks::DebugRepeatCustomer()) {
        if (ClayHooks::RepeatCustomerCount() == 2)
            index = 0;
        else if (ClayHooks::RepeatCustomerCount() == 4)
            index = 1;
    }
    if (!list || index >= list->size()) {
        engine::Log::Error("The repair level list has no entry " + std::to_string(index));
        return nullptr;
    }
    // Points into the asset's own vector, so changing the entry changes the list, and growing the
    // list can invalidate the pointer.
    return &(*list)[index];
}

}  // namespace Game

ENGINE_TYPE(Game::LevelFeatureDataSO, "Game.LevelFeatureDataSO", engine::DataAsset) {
    using F = Game::LevelFeatureDataSO;
    t.Field("Feature_Auction", &F::Feature_Auction);
    t.Field("NewLevelOne", &F::NewLevelOne);
    t.Field("Level_Control", &F::Level_Control);
    t.Field("Level_ABTest", &F::Level_ABTest);
    t.Field("Feature_ClayTurning", &F::Feature_ClayTurning);
    t.Field("Level_RepairSculptures", &F::Level_RepairSculptures);
}
