/*
 * Keeps shelf, VIP and contextual switches as shared static values and turns them into yes-or-no
 * answers, where only 1 means on.
 */
#pragma once
// Switches of release 2.9.0: the display shelf and VIP props.

#include <functional>

class ABTest2_9_0 {
public:
    static inline int display_shelf = 0;
    static inline int display_shelf_RV = 0;
    static inline int display_shelf_RV_all = 0;
    static inline int display_shelf_auction = 0;
    static inline int display_shelf_sell = 0;
    static inline int vip_levels_free_props = 1;
    static inline int contextual_rv = 0;
    // Whether the level being played is a VIP level; installed by the game controller.
    static inline std::function<bool()> CurrentLevelIsVipSource;

    static bool IsDisplayShelf() { return display_shelf == 1; }
    static bool IsDisplayShelfRV() { return display_shelf_RV == 1; }
    static bool IsDisplayShelfRVAll() { return display_shelf_RV_all == 1; }
    static bool IsDisplayShelfAuction() { return display_shelf_auction == 1; }
    static bool IsDisplayShelfSell() { return display_shelf_sell == 1; }
    // One form is enough: with display_shelf_auction at 1 and the other four at 0 the shelf is
    // enabled.
    static bool displayShelfEnable() {
        return IsDisplayShelf() || IsDisplayShelfRV() || IsDisplayShelfRVAll() || IsDisplayShelfAuction() ||
               IsDisplayShelfSell();
    }
    static bool IsVipLevelsFreeProps() { return vip_levels_free_props == 1; }
    // The source is tested before the call because calling an empty std::function throws; until
    // one is installed the answer is false.
    static bool vipLevelsFree() {
        return IsVipLevelsFreeProps() && CurrentLevelIsVipSource && CurrentLevelIsVipSource();
    }
    static bool IsContextualRV() { return contextual_rv == 1; }
    // With the switch on, a saved day of 2 gives false and 3 gives true.
    static bool contextualRvEnable();
};
