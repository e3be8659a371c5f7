#pragma once
// The unlock entries of the new 3D decorations, one list per way of paying for them.

#include <filesystem>
#include <vector>

#include "engine/core/DataAsset.h"
#include "services/unlocks/UnlockManager.h"

class NewDecorationUnlockData : public engine::DataAsset {
public:
    static constexpr const char* kResourcePath = "NewDecorationUnlockData";
    std::vector<UnlockManager::Unlock> coinLock;
    std::vector<UnlockManager::Unlock> rvLock;

    // A developer's refill from the decoration templates under `folder` (and its subfolders): each
    // template's name, lower-cased, for one video and for 5 coins. Run again, it rebuilds the lists.
    void AddData(const std::filesystem::path& folder);
};
