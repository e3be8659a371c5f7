/*
 * Keeps the level's glow state in static members and answers questions about it: whether a name
 * glows, which object is the finished piece and whether that piece carries a glow item. SetLight
 * records the light state and passes it to the glow lights it finds. Two static initialisers tie
 * this to the game at start-up, one through the level reset hook, the other by giving the item
 * strips and unlock lists their answers.
 */
#include "steps/decorating/GlowDataManager.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/items/ItemsFiller.h"
#include "game/items/LinkWithItem.h"
#include "services/hooks/GameHooks.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/GlowImageLight.h"
#include "steps/decorating/GlowNailLight.h"

namespace {
// The lights come back on for every new sequence and restart.
const bool kLevelResetHook = [] {
    Game::FlowHooks::Get().levelReset.push_back(&GlowDataManager::GlowDataInit);
    return true;
}();
}  // namespace

void GlowDataManager::GlowDataInit() {
    isOnLight = true;
    haveGlowItem = false;
    haveglowClay = false;
}

// Case is folded first, so "GlowStar" and "aglow" both match.
bool GlowDataManager::NameGlows(const std::string& shortName) {
    return engine::ToLowerAscii(shortName).find("glow") != std::string::npos;
}

engine::GameObject* GlowDataManager::FindHead() {
    engine::GameObject* locator = engine::GameObject::Find("HeadLocator");
    // Our step scenes hold the piece on the level's turntable rather than under a locator.
    if (!locator && Game::GameManager::inst)
        if (Game::Steps* steps = Game::GameManager::inst->GetSteps()) locator = steps->root.Get();
    // A holder without children has no piece on it, so callers must handle null.
    if (!locator || locator->GetTransform()->GetChildCount() == 0) return nullptr;
    return locator->GetTransform()->GetChild(0)->GetGameObject();
}

bool GlowDataManager::IsUseGlowItem() {
    engine::GameObject* head = FindHead();
    if (!head) return haveGlowItem;
    for (LinkWithItem* link : head->GetComponentsInChildren<LinkWithItem>(false)) {
        if (!link->item) continue;
        const std::string name = link->item->GetShortName();
        if (!NameGlows(name)) continue;
        // The scan sets this flag but never clears it, so an item taken off later still counts
        // until GlowDataInit runs.
        haveGlowItem = true;
        engine::Log::Info("包含有夜光item :" + name);
    }
    return haveGlowItem;
}

ShopType GlowDataManager::GetShopItemType(int level) {
    static constexpr ShopType kByLevel[] = {ShopType::floor, ShopType::wall,     ShopType::interior,
                                            ShopType::floor, ShopType::interior, ShopType::wall,
                                            ShopType::floor, ShopType::interior, ShopType::wall};
    // The table starts at level 2: level 2 reads index 0 (floor), level 10 reads index 8 (wall).
    if (level < 2 || level > 10) return ShopType::None;
    return kByLevel[level - 2];
}

void GlowDataManager::SetLight(bool on, bool instant) {
    isOnLight = on;
    for (GlowNailLight* l : engine::FindObjectsOfType<GlowNailLight>()) {
        // The instant flag matters only when switching on; switching off goes through the fade
        // either way.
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
    // Glow items show in the strips only while a glow variant is on.
    ItemsFiller::GlowABTestSource = [] { return GlowDataManager::IsGlowABTest(); };
    h.shopItemTypeName = [](int n) { return std::string(ShopTypeName(GlowDataManager::GetShopItemType(n))); };
    h.glowUnlockList = [] {
        // The order is a priority: with both RV and Coins at 1, the RV list is returned. The
        // result is -1 when none of the four switches is 1.
        if (GlowDataManager::Glow_For_RV == 1) return UnlockManager::UnlockGlowRV;
        if (GlowDataManager::Glow_For_Coins == 1) return UnlockManager::UnlockGlowCoin;
        if (GlowDataManager::Glow_For_Mix == 1) return UnlockManager::UnlockGlowMix;
        if (GlowDataManager::Improve_Clay_Turning == 1) return UnlockManager::ImproveClay;
        return -1;
    };
    return true;
}();
}  // namespace
