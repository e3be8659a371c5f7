#pragma once
// The schedule of gift items: one catalogue item per level threshold, handed out in order by the
// end-of-level bar and the daily and mini-game rewards.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"

namespace Game {

class Unlocks : public engine::Component {
public:
    struct Unlock {
        int level = 0;
        engine::Ref<engine::DataAsset> item;
    };
    struct UnlockList {
        std::string name;
        std::vector<Unlock> unlocks;
    };
    static constexpr const char* kIndexKey = "Current_Unlock_Index";

    std::vector<UnlockList> allUnlocks;
    std::vector<engine::Ref<engine::DataAsset>> candidates;
    static inline int UnlocksIndex = 1;

    void Awake() override { SortUnlocks(-1); }
    std::vector<Unlock>* GetUnlocks();
    const std::vector<int>& GetUnlockLevels() const { return unlockLevels; }
    engine::DataAsset* GetCurrentUnlockItem() const;
    int CurrentUnlockIndex() const { return currentUnlockIndex; }
    void SetCurrentUnlockIndex();
    void SetUnlockIndexToMax() { currentUnlockIndex = static_cast<int>(unlockItems.size()); }
    void SortUnlocks(int index);
    void Fill(int index, int numToAdd, int minSpacing, int maxSpacing);

private:
    std::vector<Unlock>* ListAt(int index);
    std::vector<int> unlockLevels;
    std::vector<engine::Ref<engine::DataAsset>> unlockItems;
    int currentUnlockIndex = 0;
};

}  // namespace Game
