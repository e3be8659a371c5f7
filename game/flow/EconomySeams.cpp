/*
 * Connects the game controller to the services below it by filling in hooks and subscribing to
 * events. The hooks read the controller's state when they are called, not when they are installed,
 * so later changes show through. Step and state changes travel the other way, from the game's
 * events to the advert manager. The level reward has its own path through the rewarder.
 */
#include "game/flow/EconomySeams.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"
#include "game/items/ItemsFiller.h"
#include "game/stage/Pause.h"
#include "services/ads/AdManager.h"
#include "services/hooks/GameHooks.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"

namespace Game {

namespace {
// Gives the advert manager a name instead of the enum; a value outside the listed states reads as
// Menu.
const char* StateName(GameManager::State s) {
    switch (s) {
        case GameManager::State::Menu:
            return "Menu";
        case GameManager::State::Playing:
            return "Playing";
        case GameManager::State::EndOfGame:
            return "EndOfGame";
        case GameManager::State::Shop:
            return "Shop";
        case GameManager::State::Auction:
            return "Auction";
        case GameManager::State::Revenge:
            return "Revenge";
    }
    return "Menu";
}
}  // namespace

void QueueLevelReward(GameManager* gm) {
    Rewarder* r = Rewarder::Instance();
    if (!r || !gm) return;
    // Multiplied in 64 bits and capped before narrowing, so a large multiplier cannot overflow
    // int: 600,000 times 5,000 is 3,000,000,000, which becomes 1,000,000,000. A multiplier of 0 or
    // less counts as 1.
    const long long pay = static_cast<long long>(r->GetClientOfferReward(gm->GetLoadedLevel())) *
                          std::max(1, UnlockManager::RewardMultiplier);
    const Reward reward(Currency::Coin, static_cast<int>(std::min<long long>(pay, 1000000000)));
    r->Give(&reward);
}

void InstallEconomySeams(GameManager* gm) {
    GameHooks& h = GameHooks::Get();
    h.isClayLevel = [] { return GameManager::isClayLevel; };
    h.isAuctionLevel = [] { return GameManager::isAuctionLevel; };
    h.rewardedVideosExcluded = [] { return GameManager::include_rvs == 0; };
    // A level counts while it is played and on its end screen; in the menu the answer is false
    // even if VIP level data is still loaded.
    h.vipLevelInPlay = [] {
        GameManager* g = GameManager::inst;
        const bool inLevel = g && (g->isPlaying() || g->isInEndOfGame());
        return inLevel && g->GetLevelData() && g->GetLevelData()->vip;
    };
    // Reading the flag also clears it, so one request skips one interstitial. Call this just when
    // the answer will be used.
    h.consumeIgnoreNextInterstitial = [] {
        const bool skip = GameManager::IgnoreNextInterstitial;
        GameManager::IgnoreNextInterstitial = false;
        return skip;
    };
    h.boardMode = [] { return GameManager::PriceOfferBoardMode; };
    h.gameDay = [] { return GameManager::inst ? GameManager::inst->GetDay() : 0; };
    h.pauseGame = [](bool pause) { Pause::DoPause(pause); };
    h.storeDecoration = [](const std::string& kind, const std::string& payment, int level, int amount) {
        if (GameManager::storeDecorationEvent.HasSubscribers())
            GameManager::storeDecorationEvent.Invoke(kind, payment, level, amount);
    };
    h.glowSelected = [](const std::string& what, const std::string& payment) {
        if (GameManager::glowSelectedEvent.HasSubscribers())
            GameManager::glowSelectedEvent.Invoke(what, payment);
    };
    // Every strip pick is a buy intent: locked items ask for coins or a video first.
    ItemsFiller::OnSelectIntent = [](const std::string& shortName, std::function<void()> proceed,
                                     std::function<void(const std::string&)> fail) {
        // With no controller the pick goes through at once, without a buy intent.
        if (!GameManager::inst) {
            if (proceed) proceed();
            return;
        }
        AdManager::BuyIntent(shortName, std::move(proceed),
                             [fail = std::move(fail)](const std::string* reason) {
                                 if (fail) fail(reason ? *reason : std::string());
                             });
    };
    Steps::OnStepDeactivated.Add(gm, [](Steps* steps, int index) {
        // The index comes with the event, so it is checked against the list before use; an empty
        // step slot is passed over as well.
        if (!steps || index < 0 || index >= static_cast<int>(steps->steps.size())) return;
        if (Step* step = steps->steps[static_cast<size_t>(index)].Get())
            AdManager::StepDeactivated(step->GetLocation());
    });
    GameManager::OnStateChanged.Add(gm, [](GameManager::State now, GameManager::State before) {
        // The end-of-level screen's claim pays the level, so nothing is queued here.
        (void)before;
        AdManager::StateChanged(StateName(now), now == GameManager::State::Playing);
    });
}

}  // namespace Game
