#pragma once
// The level table of group B on Android.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

class LevelConfigGP_B : public ConfigBase<LevelConfigData> {
public:
    std::string localFilePath() const override { return "json/LevelConfigGP_B.json"; }
};
