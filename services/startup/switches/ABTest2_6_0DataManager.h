/*
 * Static int switches, writable at run time, whose tests take only 1 as on.
 */
#pragma once
// Switches of release 2.6.0.

class ABTest2_6_0DataManager {
public:
    static inline int auction_body_free = 0;
    static inline int auction_body_rv = 1;
    static inline int rearrange_levels = 0;
    static inline int shop_items_on_start = 0;

    static bool IsAuctionBodyFree() { return auction_body_free == 1; }
    static bool IsAuctionBodyRv() { return auction_body_rv == 1; }
    // Either variant is enough; with the defaults of 0 and 1 the auction is on.
    static bool IsAuction() { return IsAuctionBodyFree() || IsAuctionBodyRv(); }
    static bool IsRearrangeLevels() { return rearrange_levels == 1; }
    static bool IsShopItemsOnStart() { return shop_items_on_start == 1; }
};
