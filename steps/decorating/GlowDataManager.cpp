#include "steps/decorating/GlowDataManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/hooks/GameHooks.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/GlowImageLight.h"
#include "steps/decorating/GlowNailLight.h"

void GlowDataManager::GlowDataInit() {
    isOnLight = true;
    haveGlowItem = false;
    haveglowClay = false;
}

bool GlowDataManager::IsUseGlowItem() {
    engine::GameObject* locator = engine::GameObject::Find("HeadLocator");
    if (!locator || locator->GetTransform()->GetChildCount() == 0 || !LinkedItemNames) return haveGlowItem;
    engine::GameObject* head = locator->GetTransform()->GetChild(0)->GetGameObject();
    for (std::string name : LinkedItemNames(head)) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("glow") == std::string::npos) continue;
        haveGlowItem = true;
        engine::Log::Info("包含有夜光item :" + name);
    }
    return haveGlowItem;
}

ShopType GlowDataManager::GetShopItemType(int level) {
    static constexpr ShopType kByLevel[] = {ShopType::floor, ShopType::wall,     ShopType::interior,
                                            ShopType::floor, ShopType::interior, ShopType::wall,
                                            ShopType::floor, ShopType::interior, ShopType::wall};
    if (level < 2 || level > 10) return ShopType::None;
    return kByLevel[level - 2];
}

void GlowDataManager::SetLight(bool on, bool instant) {
    isOnLight = on;
    for (GlowNailLight* l : engine::FindObjectsOfType<GlowNailLight>()) {
        if (!on)
            l->OnLightOff();
        else if (instant)
            l->LightOn();
        else
            l->OnLightOn();
    }
    for (GlowImageLight* l : engine::FindObjectsOfType<GlowImageLight>()) {
        if (!on)
            l->OnLightOff();
        else if (instant)
            l->LightOn();
        else
            l->OnLightOn();
    }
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
