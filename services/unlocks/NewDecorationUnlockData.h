#pragma once
// The unlock entries of the new 3D decorations, one list per way of paying for them.

#include <vector>

#include "engine/core/DataAsset.h"
#include "services/unlocks/UnlockManager.h"

class NewDecorationUnlockData : public engine::DataAsset {
public:
    static constexpr const char* kResourcePath = "NewDecorationUnlockData";
    std::vector<UnlockManager::Unlock> coinLock;
    std::vector<UnlockManager::Unlock> rvLock;
};
