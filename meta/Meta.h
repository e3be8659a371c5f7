#pragma once
// Meta features: what the level flow and the start-up pass use of the level selection, the map, the
// daily rewards, the auction and revenge levels.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DailyRewardUI : public engine::Component {
public:
    static inline bool Daily_Reward_Open = false;
    // Opens the calendar when due; counted so the menu landing can be checked.
    static void CheckShowDailyRewardPop();
    static inline int checkCalls = 0;
};

class MiniGameRewardUI : public engine::Component {
public:
    static inline bool Luck_MiniGame_Open = false;
    static void CheckShowDailyRewardPop() {}
};

struct AuctionData {
    int index = 0;
};

class GameAuctionManager : public engine::Component {
public:
    // The saved record (preference "AuctionData"), read once and kept.
    AuctionData& GetAuctionData();

private:
    AuctionData data_;
    bool loaded_ = false;
};

class RevengeManager : public engine::Component {
public:
    static int revengeIndex();
};

struct LevelCompleteData {
    std::vector<int> levelComplete;
    std::map<int, int> dayToLevel;
    std::map<int, std::string> levelType;
    std::vector<int> levelUnlock;
    std::vector<int> levelSeen;
};

class LevelSelectionManager : public engine::Component {
public:
    static inline LevelSelectionManager* inst = nullptr;
    int SelectionScreenLevel = 0;
    bool showLevelSelectionScreen = false;
    LevelCompleteData levelCompleteData;

    void Awake() override;
    void OnDestroy() override;
    void AddCompleteLevel(int index);
    // The next level to offer after index: cyclic, skipping completed levels unless all are.
    int GetNextLevel(int index) const;
    void SaveData();
    void LoadData();
};

// The level map model.
class LevelUnitManger {
public:
    static LevelUnitManger* Instance();
    // Marks the current level's node completed; nothing happens when the level has no node.
    void SetCompleteLevel(int starNum) { lastStars = starNum; }
    int lastStars = -1;
};

class LevelMainUIView {
public:
    static inline engine::Event<> OnItemUnlockEffect;
    static inline engine::Event<> OnPlayMusic;
    static inline engine::Event<> OnShowUnlockEffect;
    static inline engine::Event<int> OnStarEffect;
    static inline engine::Event<> OnStopMusic;
};
