#pragma once
// The saved level selection record.

#include <map>
#include <string>
#include <vector>

struct LevelCompleteData {
    std::vector<int> levelComplete;
    std::map<int, int> dayToLevel;
    std::map<int, std::string> levelType;
    std::vector<int> levelUnlock;
    std::vector<int> levelSeen;
};
