#pragma once
// The base level table on Android.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

class LevelConfigGP_Base : public ConfigBase<LevelConfigData> {
public:
    std::string localFilePath() const override { return "json/LevelConfigGP_Base.json"; }
};
