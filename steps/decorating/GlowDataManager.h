#pragma once
// Glow-in-the-dark switches (fixed at start-up) and the level's glow state: whether the final show may
// turn the studio light off.

#include <string>

#include "steps/decorating/ShopType.h"

namespace engine {
class GameObject;
}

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
    static void GlowDataInit();
    static bool IsGlowABTest() { return Glow_For_RV == 1 || Glow_For_Coins == 1 || Glow_For_Mix == 1; }
    static bool IsUseGlowClay() { return haveglowClay; }
    static bool NameGlows(const std::string& shortName);
    // The finished piece: the first child of the head locator, else of the level's turntable.
    static engine::GameObject* FindHead();
    // Scans the finished piece for glow items; latched until the next level.
    static bool IsUseGlowItem();
    static bool IsNeedShowGlow() { return IsGlowABTest() && (IsUseGlowClay() || IsUseGlowItem()); }
    static ShopType GetShopItemType(int level);
    // Fades every glow surface and picture of the scene to night (off) or day (on).
    static void SetLight(bool on, bool instant);
};
