/*
 * Keeps each switch as a writable static int beside a test that treats only 1 as on.
 * level_selection, stickers_step and stickers_ingame_rv start on.
 */
#pragma once
// Switches of release 2.4.0: level selection, VIP screens and stickers.

class ABTest2_4_0DataManager {
public:
    static inline int level_selection = 1;
    static inline int vip_screens = 0;
    static inline int stickers_step = 1;
    static inline int stickers_rv_start = 0;
    static inline int stickers_ingame_rv = 1;

    // Compares with 1, so 0, 2 and -1 read as off.
    static bool IsLevelSelection() { return level_selection == 1; }
    static bool IsVipScreens() { return vip_screens == 1; }
    static bool IsStickersStep() { return stickers_step == 1; }
    static bool IsStickersRvStart() { return stickers_rv_start == 1; }
    static bool IsStickersIngameRv() { return stickers_ingame_rv == 1; }
};
