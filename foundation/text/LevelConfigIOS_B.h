#pragma once
// The level table of group B on iOS.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

class LevelConfigIOS_B : public ConfigBase<LevelConfigData> {
public:
    std::string localFilePath() const override { return "json/LevelConfigIOS_B.json"; }
};
