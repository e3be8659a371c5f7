/*
 * Answers from the table row and the saved entry whether a level is paid for and reached, and
 * collects the levels that follow it.
 */
#include "meta/LevelNode.h"

#include <algorithm>

const char* LevelStateName(ELevelState s) {
    switch (s) {
        case ELevelState::Locked:
            return "Locked";
        case ELevelState::UnlockAni:
            return "UnlockAni";
        case ELevelState::Unlocked:
            return "Unlocked";
        case ELevelState::Completed:
            return "Completed";
    }
    // Reached for a value outside the enum, which state() can produce from a saved number.
    return "Locked";
}

// Without a saved entry, a level with any other lock type counts as unpaid.
bool LevelNode::IsCosted() {
    const LockType lock = config.lockConfig();
    if (lock == LockType::None || lock == LockType::Unlocked) return true;
    return data && data->isCosted;
}

// UnlockAni still gives 0.
int LevelNode::GetProgress() const {
    const ELevelState s = state();
    return s == ELevelState::Unlocked || s == ELevelState::Completed ? 1 : 0;
}

// Zero stands for no level, and a repeated id is kept once.
void LevelNode::SetPostLevelId(int postLevelId) {
    if (postLevelId == 0) return;
    if (std::find(postLevelIds.begin(), postLevelIds.end(), postLevelId) == postLevelIds.end())
        postLevelIds.push_back(postLevelId);
}
