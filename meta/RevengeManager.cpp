/*
 * Runs the end of a revenge level and hooks the invitation to the next one into the menu. Awake
 * sets the menu chain's hook and listens for the Revenge state; entering that state runs
 * RevengeEnd, which has the customers finish, counts the level and schedules NextLevel. NextLevel
 * clears the revenge flag and creates the level that follows. OnDestroy takes back both the hook
 * and the listener.
 */
#include "meta/RevengeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/Customers.h"
#include "meta/RevengePopUp.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowImageLight.h"
#include "steps/decorating/GlowNailLight.h"
#include "ui/MenuPopupHooks.h"
#include "ui/UIManager.h"

using Game::GameManager;

int RevengeManager::revengeIndex() {
    return engine::PlayerPrefs::GetInt(kIndexKey, 0);
}

void RevengeManager::setRevengeIndex(int value) {
    engine::PlayerPrefs::SetInt(kIndexKey, value);
}

RevengeManager* RevengeManager::Find() {
    return GameManager::inst ? GameManager::inst->revengeManager.Get() : nullptr;
}

void RevengeManager::Awake() {
    // The menu chain's revenge step: the invitation on due days, which answers once.
    MenuPopupHooks::showRevenge = [](MenuPopupHooks::End done) {
        RevengePopUp* popup = RevengePopUp::IsDue() ? RevengePopUp::Creat() : nullptr;
        if (!popup) {
            done(false);
            return;
        }
        // From here the popup owes the chain its answer and gives it in Finish; the case without a
        // popup was answered above.
        popup->OnClose = std::move(done);
    };
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s == GameManager::State::Revenge) RevengeEnd();
    });
}

void RevengeManager::OnDestroy() {
    MenuPopupHooks::showRevenge = nullptr;
    GameManager::OnStateChanged.RemoveAll(this);
}

void RevengeManager::StartRevenge() {
    if (GameManager* gm = GameManager::inst) gm->PlayRevenge();
}

void RevengeManager::RevengeEnd() {
    GameManager* gm = GameManager::inst;
    Game::Customers* customers = gm ? gm->GetCustomers() : nullptr;
    Game::Steps* steps = gm ? gm->GetSteps() : nullptr;
    if (customers) customers->RevengeFinish(steps ? steps->root.Get() : nullptr);
    // The popup picks its request by this saved count, so the next invitation shows the following
    // text.
    setRevengeIndex(revengeIndex() + 1);
    Invoke("NextLevel", laughSeconds);
}

void RevengeManager::NextLevel() {
    GameManager::isRevengeLevel = false;
    GlowShowOnLight();
    GameManager* gm = GameManager::inst;
    if (!gm) return;
    auto mode = GameManager::SequenceMode::Menu;
    // The shop comes up on one level only: with MinLevelForShop at 3, the current level must be 4.
    if (UIManager::ShopAutoJump && !gm->isDryRun() && gm->GetCurrentLevel() == UIManager::MinLevelForShop + 1)
        mode = GameManager::SequenceMode::Shop;
    gm->CreateLevel(mode);
}

void RevengeManager::GlowShowOnLight() {
    // Once isOnLight is set, later calls stop here, so the lights are not told to switch on again.
    if (!GlowDataManager::IsNeedShowGlow() || GlowDataManager::isOnLight) return;
    GlowDataManager::isOnLight = true;
    for (GlowNailLight* l : engine::FindObjectsOfType<GlowNailLight>())
        l->OnLightOn();
    for (GlowImageLight* l : engine::FindObjectsOfType<GlowImageLight>())
        l->OnLightOn();
    if (UIManager::inst) UIManager::inst->LightOn();
}

ENGINE_TYPE(RevengeManager, "RevengeManager", engine::Component) {
    t.Field("laughSeconds", &RevengeManager::laughSeconds);
    t.Method("NextLevel", &RevengeManager::NextLevel);
}
