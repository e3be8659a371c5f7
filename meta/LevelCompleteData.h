#pragma once
// The saved level selection record.

#include <map>
#include <string>
#include <vector>

struct LevelCompleteData {
    std::vector<int> levelComplete;
    std::vector<int> vipRvComplete;
    std::vector<int> unLockVip;
    std::map<int, int> dayToLevel;
    std::map<int, std::string> levelType;

    // The VIP level's video was watched: it is open for play.
    bool IsVipOpen(int index) const {
        for (int v : vipRvComplete)
            if (v == index) return true;
        return false;
    }
};
