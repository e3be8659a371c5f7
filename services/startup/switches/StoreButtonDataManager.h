/*
 * Keeps store, eyes and gift switches as shared static values; the int queries count only 1 as on.
 */
#pragma once
// Switches of the store button.

class StoreButtonDataManager {
public:
    static inline int store_btn_start = 1;
    static inline int store_auto_open = 1;
    static inline int eyes_lvl_1 = 0;
    static inline int eyes_lvl_2 = 1;
    static inline int improved_gift = 1;
    // Has no query of its own; readers take the field directly.
    static inline bool SkipRV = false;

    static bool IsStoreBtnStart() { return store_btn_start == 1; }
    static bool IsStoreAutoOpen() { return store_auto_open == 1; }
    static bool IsEyesLevel1() { return eyes_lvl_1 == 1; }
    static bool IsEyesLevel2() { return eyes_lvl_2 == 1; }
    static bool IsImprovedGift() { return improved_gift == 1; }
};
