#pragma once
// The designer's level lists by feature: base, clay, auction, repair and the variants.

#include <vector>
#include "engine/core/DataAsset.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelListDataSO.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace Game {

class LevelFeatureDataSO : public engine::DataAsset {
public:
    engine::Ref<LevelListDataSO> Feature_Auction;
    engine::Ref<LevelListDataSO> NewLevelOne;
    engine::Ref<LevelListDataSO> Level_Control;
    engine::Ref<LevelListDataSO> Level_ABTest;
    engine::Ref<LevelListDataSO> Feature_ClayTurning;
    engine::Ref<LevelListDataSO> Level_RepairSculptures;

    std::vector<LevelData>* clay_levels() { return ListOf(Feature_ClayTurning); }
    std::vector<LevelData>* auction_levels() { return ListOf(Feature_Auction); }
    std::vector<LevelData>* newLevelOne_levels() { return ListOf(NewLevelOne); }
    // The base list of the main levels: the rearranged one when that switch is on.
    std::vector<LevelData>* levels();
    // The entry of the repair list for the number of stored pieces; null when the list is too short.
    LevelData* repairSculptures();

private:
    static std::vector<LevelData>* ListOf(const engine::Ref<LevelListDataSO>& list) {
        LevelListDataSO* l = list.Get();
        return l ? &l->levels : nullptr;
    }
};

}  // namespace Game
