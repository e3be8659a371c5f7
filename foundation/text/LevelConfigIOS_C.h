#pragma once
// The level table of group C on iOS.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

class LevelConfigIOS_C : public ConfigBase<LevelConfigData> {
public:
    std::string localFilePath() const override { return "json/LevelConfigIOS_C.json"; }
};
