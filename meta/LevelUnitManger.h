#pragma once
// The level map model: one node per row of the level table with the level's saved progress, the main
// chain and its branches, which levels a completion unlocks, where the cloud sits and which main level
// comes next. A plain singleton of the type registry, made (and loaded) on first use, and loaded afresh
// from the save when a new run of the game (a new world) first asks for it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Singleton.h"
#include "meta/LevelNode.h"

namespace Game {
class LevelData;
}

class LevelUnitManger : public Ostrel::Core::Singleton::GeneralDefaultSingleton<LevelUnitManger>,
                        public Ostrel::Core::Singleton::ISingletonCreateHandler {
public:
    std::vector<std::unique_ptr<LevelNodeData>> dataList;
    std::map<int, LevelNode> levelNodeDic;
    std::vector<LevelNode*> mainLevelList;
    // Nodes in table order (the dictionary is by id).
    std::vector<LevelNode*> nodesInOrder;
    int curUnlockedId = -1;
    int curLevelId = 0;
    int CurCompleteID = 0;
    int cloundLockedLevelId = 0;
    int LastUnlockedLevelId = 0;
    bool isFinishGuide = false;
    // The cloud passed the last cloud level: none is placed again at the next start.
    bool noCloundLeft = false;

    const std::vector<LevelNode*>& MainLevelList() const { return mainLevelList; }
    int CurUnlockedId() const { return curUnlockedId; }
    int CurLevelId() const { return curLevelId; }
    int CloundLockedLevelId() const { return cloundLockedLevelId; }

    // The model of the running game.
    static LevelUnitManger* Instance();

    void OnSingletonCreated() override;
    void InitLevelData();
    void InitConfig();

    std::pair<LevelNodeData*, bool> GetLevelData(int levelId, ELevelState state);
    LevelNode* GetLevelNode(int levelId);
    LevelNode* GetLevelNodeByLevelData(const Game::LevelData* levelData);
    LevelNode* GetLevelNodeByName(const std::string& name);
    LevelNode* GetLevelNodeByLevelIndex(int index);
    int GetLevelIdByLevelIndex(int index);
    int GetLevelIndexByLevelName(const std::string& levelName) const;
    LevelNode* FindMainLevelNode(int levelId);
    int GetNextMainLevelIndex(int index);

    void SetSelectLevelId(int levelId);
    // Records the completion of the level being played.
    void SetCompleteLevel(int starNum);
    void SetCompleteLevel(LevelNode* node, int starNum);
    void SetLevelState(int levelId, ELevelState state);
    void SetLevelStar(LevelNode* node, int starNum);
    void SetLevelCosted(int levelId);
    void UpdateCloundLockedLevel(int levelId, bool isSaveData, bool isAutoUnlock);
    void SaveData();
    void SetGuideFinish();

private:
    std::string LevelName(int index) const;
    void LoadForCurrentWorld();
    uint64_t loadedFor_ = 0;
};
