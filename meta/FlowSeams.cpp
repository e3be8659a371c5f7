// Lets the game controller reach the level selection, the auction, the level list and the daily
// reward, and places meta's managers under it, without naming meta.

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/MetaHooks.h"
#include "meta/DailyRewardUI.h"
#include "meta/GameAuctionManager.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelUnitManger.h"
#include "meta/RevengeManager.h"

namespace {

using Game::GameManager;

// Puts an index outside the list back to 0 and stores that in the manager too: with a count of 10,
// index 10 becomes 0 while 9 stays. An empty list still gives 0, so the caller has to check the
// count.
std::optional<int> SelectedLevel(int count) {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!sel) return std::nullopt;
    if (sel->SelectionScreenLevel < 0 || sel->SelectionScreenLevel >= count) sel->SelectionScreenLevel = 0;
    return sel->SelectionScreenLevel;
}

std::optional<int> LevelOfDay(int day) {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!sel) return std::nullopt;
    auto it = sel->levelCompleteData.dayToLevel.find(day);
    if (it == sel->levelCompleteData.dayToLevel.end()) return std::nullopt;
    return it->second;
}

void SelectionLevelDone(int day, bool skipped) {
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!sel) return;
    if (!skipped) {
        // The first level finished on a day is kept: if day 4 already maps to 7, finishing 9 later
        // leaves 7.
        sel->levelCompleteData.dayToLevel.try_emplace(day, sel->SelectionScreenLevel);
        sel->AddCompleteLevel(sel->SelectionScreenLevel);
    }
    // Moved on last, because the lines above still need the level just played. A skipped level
    // moves on without being counted as complete.
    sel->SelectionScreenLevel = sel->GetNextLevel(sel->SelectionScreenLevel);
}

// The lambda runs while static objects are being set up, so it just stores hooks; work that needs
// a live manager belongs inside them. The awake and start hooks are lists that are added to, while
// the others hold one function and are overwritten.
const bool installed = [] {
    Game::MetaHooks& h = Game::MetaHooks::Get();
    h.awake.push_back([](GameManager& gm) {
        engine::GameObject* rm = engine::GameObject::Create("RevengeManager", gm.GetTransform());
        gm.revengeManager = rm->AddComponent<RevengeManager>();
    });
    h.start.push_back([](GameManager& gm) {
        engine::GameObject* am = engine::GameObject::Create("GameAuctionManager", gm.GetTransform());
        gm.auctionManager = am->AddComponent<GameAuctionManager>();
    });
    h.selectedLevel = SelectedLevel;
    // Gives the index as it stands, without the range correction of SelectedLevel.
    h.selectionLevel = []() -> std::optional<int> {
        if (!LevelSelectionManager::inst) return std::nullopt;
        return LevelSelectionManager::inst->SelectionScreenLevel;
    };
    h.levelOfDay = LevelOfDay;
    h.selectionLevelDone = SelectionLevelDone;
    h.saveSelection = [] {
        if (LevelSelectionManager::inst) LevelSelectionManager::inst->SaveData();
    };
    h.levelListCompleted = [](int stars) { LevelUnitManger::Instance()->SetCompleteLevel(stars); };
    h.auctionIndex = [](GameManager& gm) {
        GameAuctionManager* am = gm.auctionManager.Get();
        return am ? am->GetAuctionData().index : 0;
    };
    h.checkDailyReward = [] { DailyRewardUI::CheckShowDailyRewardPop(); };
    return true;
}();

}  // namespace
