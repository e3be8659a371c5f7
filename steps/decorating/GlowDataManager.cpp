#include "steps/decorating/GlowDataManager.h"

#include "services/hooks/GameHooks.h"
#include "services/unlocks/UnlockManager.h"

ShopType GlowDataManager::GetShopItemType(int n) {
    static constexpr ShopType kByLevel[] = {ShopType::floor, ShopType::wall,     ShopType::interior,
                                            ShopType::floor, ShopType::interior, ShopType::wall,
                                            ShopType::floor, ShopType::interior, ShopType::wall};
    if (n < 2 || n > 10) return ShopType::None;
    return kByLevel[n - 2];
}

namespace {
const char* ShopTypeName(ShopType t) {
    switch (t) {
        case ShopType::interior:
            return "interior";
        case ShopType::wall:
            return "wall";
        case ShopType::floor:
            return "floor";
        case ShopType::None:
            break;
    }
    return "None";
}
// The unlock lists and the skill widgets ask the glow switches through the services' hooks.
[[maybe_unused]] const bool kGlowHooks = [] {
    GameHooks& h = GameHooks::Get();
    h.shopItemTypeName = [](int n) { return std::string(ShopTypeName(GlowDataManager::GetShopItemType(n))); };
    h.glowUnlockList = [] {
        if (GlowDataManager::Glow_For_RV == 1) return UnlockManager::UnlockGlowRV;
        if (GlowDataManager::Glow_For_Coins == 1) return UnlockManager::UnlockGlowCoin;
        if (GlowDataManager::Glow_For_Mix == 1) return UnlockManager::UnlockGlowMix;
        if (GlowDataManager::Improve_Clay_Turning == 1) return UnlockManager::ImproveClay;
        return -1;
    };
    return true;
}();
}  // namespace
