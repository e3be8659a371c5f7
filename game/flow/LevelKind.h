#pragma once
// What kind of level the game controller is building or playing; all off between levels.

#include <string>

namespace Game {

struct LevelKind {
    bool isAuctionLevel = false;
    bool isRevengeLevel = false;
    bool isClayLevel = false;
    std::string ClayLevelStartType;
    bool RestartIsCLayLevel = false;
    bool isRepairSculptures = false;
};

}  // namespace Game
