#pragma once
// The level table of group C on Android.

#include <string>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

class LevelConfigGP_C : public ConfigBase<LevelConfigData> {
public:
    std::string localFilePath() const override { return "json/LevelConfigGP_C.json"; }
};
