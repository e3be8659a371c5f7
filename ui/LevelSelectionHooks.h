#pragma once
// What the menu's Play buttons ask of the level selection record and the level map, which live above
// the screens. The record installs these when it starts; unset, a button behaves as without the record.

#include <functional>

struct LevelSelectionHooks {
    // Play: the map remembers the selected level as the one chosen for play.
    static inline std::function<void()> selectPlayedLevel;
    // The selected VIP level's video was already watched.
    static inline std::function<bool()> vipRvComplete;
    // The selected VIP level's video has just been watched.
    static inline std::function<void()> addVipRvComplete;
    // A VIP level was skipped: the level screen stops opening by itself.
    static inline std::function<void()> stopShowingScreen;

    static void Clear() {
        selectPlayedLevel = addVipRvComplete = stopShowingScreen = nullptr;
        vipRvComplete = nullptr;
    }
};
