#pragma once
// One level on the map: its row of the level table, its saved progress and the levels it leads to.

#include <vector>

#include "foundation/text/LevelConfig.h"
#include "foundation/text/LevelConfigData.h"
#include "meta/LevelNodeData.h"

class LevelNode {
public:
    std::vector<int> postLevelIds;
    LevelConfigData config;
    // The entry of the saved list, owned by the model.
    LevelNodeData* data = nullptr;
    bool _isShowUnlockPop = false;

    int id() const { return config.id; }
    ELevelState state() const { return data ? static_cast<ELevelState>(data->state) : ELevelState::Locked; }
    int preLevelId() const { return config.precedingLevel; }
    bool IsBranch() const { return config.isBranch; }
    bool IsHasClound() const { return config.clound > 0; }
    // Free levels count as paid.
    bool IsCosted();
    int GetProgress() const;
    bool IsShowTryPop() const { return config.isBranch || !config.playingMethod.empty(); }
    bool IsShowUnlockPop() const { return _isShowUnlockPop; }
    void SetShowUnlockPop(bool isShow) { _isShowUnlockPop = isShow && IsShowTryPop(); }
    void SetPostLevelId(int postLevelId);
};
