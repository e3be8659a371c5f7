#pragma once
// Which level a kept piece was made on, as every record of a kept piece stores it (the returning
// customers' store and the display shelf), with the one typed read of those keys.

#include <string>

#include "engine/io/JsonRead.h"

struct KeptPieceLevel {
    std::string levelName;
    int levelIndex = 0;
    std::string levelResource;
    std::string headMaterialBundleName;

    // Missing or mistyped keys keep their defaults.
    template <class J>
    void ReadLevel(const J& v) {
        levelName = engine::JsonRead::Get(v, "levelName", "");
        levelIndex = engine::JsonRead::Get<int>(v, "levelIndex", 0);
        levelResource = engine::JsonRead::Get(v, "levelResource", "");
        headMaterialBundleName = engine::JsonRead::Get(v, "headMaterialBundleName", "");
    }
};
