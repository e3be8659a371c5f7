/*
 * Marks a clay level as started by the player and starts its wheel sound, for a free start once
 * the interstitial opportunity has ended.
 */
#include "ui/ClayStart.h"

#include <functional>

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "services/ads/AdHandler.h"
#include "services/ads/VantorAdHandler.h"
#include "services/feedback/SoundManagerPlayer.h"

namespace clay_start {

void MarkStart(const std::string& startType) {
    using Game::GameManager;
    // Set before the event, so listeners of clayLevelStarted already see both values.
    GameManager::IgnoreNextInterstitial = true;
    GameManager::ClayLevelStartType = startType;
    GameManager::clayLevelStarted.Invoke(startType);
}

void PlayWheelLoop() {
    engine::Log::Error("pottery_wheel_spin_loop");
    SoundManagerPlayer::PlaySFX("pottery_wheel_spin_loop", true);
}

void FreeStartOpportunity() {
    // Registered before the opportunity is asked for, because its end may come at once.
    VantorAdHandler::InterstitialEnd.Clear();
    VantorAdHandler::InterstitialEnd.Add(std::function<void()>([] { PlayWheelLoop(); }));
    if (AdHandler* ads = AdHandler::Instance()) ads->InterstitialOpportunity("clayFreeStart");
}

}  // namespace clay_start
