#pragma once
// The saved progress of one level on the level map, and the states a level goes through.

enum class ELevelState { Locked = 0, UnlockAni = 1, Unlocked = 2, Completed = 3 };

const char* LevelStateName(ELevelState s);

struct LevelNodeData {
    int levelId = 0;
    int state = 0;
    int star = 0;
    bool isCosted = false;
};
