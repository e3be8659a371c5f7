#pragma once
// A plain list of level entries, as one record.

#include <string>
#include <vector>
#include "game/flow/LevelData.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace Game {

struct Levels {
    std::string name;
    std::vector<LevelData> levels;
};

}  // namespace Game
