#pragma once
// Lock, unlock and purchase state of the items: the tuning the start-up pass writes and the level hook.

class Unlocks {
public:
    static inline int UnlocksIndex = 1;
};

class UnlockManager {
public:
    static inline int UnlocksIndex = 2;
    static inline int PriceMultiplier = 1;
    static inline int RewardMultiplier = 1;

    // Runs the unlocks due at this level; counts the calls so the flow can be checked.
    static void CheckForAutomaticUnlocks(int currentLevel) {
        lastCheckedLevel = currentLevel;
        ++checks;
    }
    static inline int lastCheckedLevel = -1;
    static inline int checks = 0;

    // Debug: every item unlocked.
    static void UnlockAll() { everythingUnlocked = true; }
    static inline bool everythingUnlocked = false;
    static inline bool DEBUGEverythingUnlocked = false;
};
