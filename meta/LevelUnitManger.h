#pragma once
// The level map model.

class LevelUnitManger {
public:
    static LevelUnitManger* Instance();
    // Marks the current level's node completed; nothing happens when the level has no node.
    void SetCompleteLevel(int starNum) { lastStars = starNum; }
    int lastStars = -1;
};
