#pragma once
// Level-configuration and language tables: JSON arrays of rows shipped as resources.

#include <string>
#include <utility>

#include "foundation/text/ConfigBase.h"
#include "foundation/text/LevelConfigData.h"

// The level table at a path chosen at run time.
class LevelConfig : public ConfigBase<LevelConfigData> {
public:
    explicit LevelConfig(std::string path) : ConfigBase<LevelConfigData>(std::move(path)) {}
    std::string LocalFilePath() const { return localFilePath(); }
};
