#pragma once
// A row of a level table, as every group's table has it.

#include <string>

#include "foundation/text/ConfigData.h"

struct LevelConfigIOS_Base_Data : ConfigData {
    int id = 0;
    std::string name;
    bool vip = false;
    bool isSticker = false;
    std::string levelMode;
    std::string levelResource;
    std::string scene;
    bool levelOverride = false;
    bool ignoreLipFiller = false;
    bool isBranch = false;
    std::string lockType;
    int unlockValue = 0;
    int precedingLevel = 0;
    int clound = 0;
    std::string playingMethod;
    bool silhouette = false;
};

// Every group table has a row of this shape.
using LevelConfigGP_Base_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_B_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_C_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_D_Data = LevelConfigIOS_Base_Data;
using LevelConfigGP_E_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_B_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_C_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_D_Data = LevelConfigIOS_Base_Data;
using LevelConfigIOS_E_Data = LevelConfigIOS_Base_Data;
