/*
 * Runs the way into and out of the auction scene and keeps the number of the current auction. Bid
 * reports the start and asks the game manager to play; a change to the Auction state starts
 * LoadAuction, which adds the scene to those already loaded. UnloadAuction leads back: it moves
 * the auction number on, rebuilds the level for the menu, empties the shelf slot in auctionSlotId
 * and unloads the scene. Both coroutines set busy_, and LoadAuction does nothing while it is set.
 */
#include "meta/GameAuctionManager.h"

#include <nlohmann/json.hpp>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfPopup.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameEnterAuctionScreen.h"
#include "services/wallet/CurrencyCounter.h"
#include "ui/MenuPopupHooks.h"
#include "ui/UIManager.h"

using Game::GameManager;

void GameAuctionManager::SendAuctionEvent(const std::string& name, const engine::AnalyticsParams& values) {
    if (AuctionEvent.HasSubscribers()) AuctionEvent.Invoke(name, values);
}

GameAuctionManager* GameAuctionManager::Find() {
    return GameManager::inst ? GameManager::inst->auctionManager.Get() : nullptr;
}

void GameAuctionManager::Awake() {
    // The menu chain's auction step: the invitation on due days, which answers once.
    MenuPopupHooks::showAuction = [](MenuPopupHooks::End done) {
        GameEnterAuctionScreen* screen =
            GameEnterAuctionScreen::IsDue() ? GameEnterAuctionScreen::Create() : nullptr;
        // Without a screen the answer is given at once, so the chain is not left waiting for one.
        if (!screen) {
            done(false);
            return;
        }
        screen->OnClose = std::move(done);
    };
    GameManager::OnStateChanged.Add(
        this, [this](GameManager::State s, GameManager::State) { OnStateChanged(static_cast<int>(s)); });
}

void GameAuctionManager::OnDestroy() {
    // The hook is static and would otherwise outlive this manager, as would the state handler,
    // which holds this.
    MenuPopupHooks::showAuction = nullptr;
    GameManager::OnStateChanged.RemoveAll(this);
}

void GameAuctionManager::OnStateChanged(int state) {
    if (state == static_cast<int>(GameManager::State::Auction)) LoadAuction();
}

AuctionData GameAuctionManager::GetAuctionData() {
    // Reset first, so empty or unreadable text gives the default data and not the last value held
    // in memory.
    _AuctionData = AuctionData{};
    const std::string text = engine::PlayerPrefs::GetString(kSaveKey, "");
    if (text.empty()) return _AuctionData;
    auto json = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    // The range is checked as long long, so the later conversion to int cannot overflow.
    if (json.is_object() && json.contains("index") && json["index"].is_number_integer() &&
        json["index"].get<long long>() >= 0 && json["index"].get<long long>() < (1LL << 30))
        _AuctionData.index = json["index"].get<int>();
    else
        engine::Log::Error("AuctionData could not be read; the auctions start again from the first");
    return _AuctionData;
}

void GameAuctionManager::SaveAuctionData() {
    nlohmann::ordered_json j;
    j["index"] = _AuctionData.index;
    engine::PlayerPrefs::SetString(kSaveKey, j.dump());
}

void GameAuctionManager::Bid() {
    GameManager* gm = GameManager::inst;
    if (!gm) return;
    SendAuctionEvent("auctionStart",
                     {{"missionId", engine::AnalyticsValue(gm->GetCurrentLevel() + 1)},
                      {"credit", engine::AnalyticsValue(CurrencyCounter::GetCurrency(Currency::Coin))}});
    gm->PlayAuction();
}

void GameAuctionManager::LoadAuction() {
    if (busy_) return;
    StartCoroutine(LoadAuctionAsync());
}

engine::Coroutine GameAuctionManager::LoadAuctionAsync() {
    busy_ = true;
    if (DisplayShelfPopup* shelf = DisplayShelfPopup::Instance) shelf->GetGameObject()->SetActive(false);
    auto op = engine::SceneManager::LoadSceneAsync(kSceneName, engine::LoadSceneMode::Additive);
    if (!op) {
        engine::Log::Error("The auction scene is missing; back to the menu");
        busy_ = false;
        UnloadAuction();
        co_return;
    }
    op->SetAllowSceneActivation(false);
    // Stops at 0.9 because activation is still held back; the scene is let in half a second after
    // the flash starts.
    while (op->Progress() < 0.9f)
        co_await engine::NextFrame();
    if (UIManager::inst) UIManager::inst->ShowScreenFlash();
    if (UIManager::inst && UIManager::inst->menu.Get()) UIManager::inst->menu->SetActive(false);
    co_await engine::WaitForSeconds(0.5f);
    op->SetAllowSceneActivation(true);
    co_await op;
    busy_ = false;
}

void GameAuctionManager::UnloadAuction() {
    StartCoroutine(UnloadAuctionAsync());
}

engine::Coroutine GameAuctionManager::UnloadAuctionAsync() {
    busy_ = true;
    if (UIManager::inst) UIManager::inst->ShowScreenFlash();
    co_await engine::WaitForSeconds(0.5f);
    GameManager* gm = GameManager::inst;
    if (GameManager::isAuctionLevel) {
        // Cleared at once, so a second unload does not count the same auction twice. The data is
        // read again before the step, so a saved 3 becomes 4 whatever _AuctionData held.
        GameManager::isAuctionLevel = false;
        GetAuctionData();
        ++_AuctionData.index;
        SaveAuctionData();
        // The rebuilt level is the way back to the menu: entered first from here, the build's own entry
        // would come from the menu again and drop the chain (the tips jar, then the revenge invitation).
        // Without a build under way the menu comes at once.
        if (gm) {
            gm->CreateLevel(GameManager::SequenceMode::Menu);
            if (!gm->IsBuilding()) gm->GoToMenu();
        }
    }
    // Here -1 means that no shelf slot is tied to the auction. The reset keeps a later auction
    // from emptying the same slot again.
    if (DisplayShelfUtility::auctionSlotId != -1) {
        DisplayShelfUtility::UpdateSlotData(DisplayShelfUtility::auctionSlotId, "");
        DisplayShelfUtility::auctionSlotId = -1;
    }
    // The menu is shown here just when the game is already in the Menu state; a level still being
    // built leaves it alone until then.
    if (UIManager::inst && UIManager::inst->menu.Get() && gm && gm->GetState() == GameManager::State::Menu)
        UIManager::inst->menu->SetActive(true);
    if (DisplayShelfPopup* shelf = DisplayShelfPopup::Instance) shelf->GetGameObject()->SetActive(true);
    // The scene may not be there, as when loading failed and led straight here.
    if (engine::SceneManager::GetSceneByName(kSceneName))
        if (auto op = engine::SceneManager::UnloadSceneAsync(kSceneName)) co_await op;
    busy_ = false;
}

ENGINE_STRUCT(AuctionData, "AuctionData") {
    t.Field("index", &AuctionData::index);
}
ENGINE_TYPE(GameAuctionManager, "GameAuctionManager", engine::Component) {
    t.Method("LoadAuction", &GameAuctionManager::LoadAuction);
    t.Method("UnloadAuction", &GameAuctionManager::UnloadAuction);
}
