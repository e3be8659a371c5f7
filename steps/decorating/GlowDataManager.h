#pragma once
// Glow-in-the-dark items: the switches and the per-level state.

#include "steps/decorating/ShopType.h"

class GlowDataManager {
public:
    static inline int Glow_For_RV = 0;
    static inline int Glow_For_Coins = 0;
    static inline int Glow_For_Mix = 0;
    static inline int Improve_Clay_Turning = 0;
    static inline int Glow_Night_Light = 0;

    static inline bool isOnLight = true;
    static inline bool haveGlowItem = false;
    static inline bool haveglowClay = false;

    // A new level: room light on, no glow item or clay chosen yet.
    static void GlowDataInit() {
        isOnLight = true;
        haveGlowItem = false;
        haveglowClay = false;
    }
    static bool IsGlowABTest() { return Glow_For_RV == 1 || Glow_For_Coins == 1 || Glow_For_Mix == 1; }
    static bool IsUseGlowClay() { return haveglowClay; }
    static ShopType GetShopItemType(int n);
};
