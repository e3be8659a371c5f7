#include "steps/decorating/GlowDataManager.h"

ShopType GlowDataManager::GetShopItemType(int n) {
    static constexpr ShopType kByLevel[] = {ShopType::floor, ShopType::wall,     ShopType::interior,
                                            ShopType::floor, ShopType::interior, ShopType::wall,
                                            ShopType::floor, ShopType::interior, ShopType::wall};
    if (n < 2 || n > 10) return ShopType::None;
    return kByLevel[n - 2];
}
