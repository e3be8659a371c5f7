#pragma once
// One designer list of level entries.

#include <string>
#include <vector>
#include "engine/core/DataAsset.h"
#include "game/flow/LevelData.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace Game {

class LevelListDataSO : public engine::DataAsset {
public:
    std::string name;
    std::vector<LevelData> levels;
};

}  // namespace Game
