#pragma once
// Catalogue items that levels list for their steps; the catalogue itself fills these in.

#include <string>

#include "engine/core/DataAsset.h"

class ModelItem : public engine::DataAsset {
public:
    // The bundle folder of the streaming assets.
    static std::string GetAssetBundlesPath();
};

class BrushItem : public engine::DataAsset {};

class ItemsFiller {
public:
    // New unlocks are listed first in the strips (remote "newfirst").
    static inline bool NewFirst = false;
};
