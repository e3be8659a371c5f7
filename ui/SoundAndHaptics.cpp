// What the screens sound and feel like: gifts, stars, the polaroid, the reward.

#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GiftDistribution.h"
#include "ui/RatingWidget.h"
#include "ui/UIManager.h"
#include "ui/UnlockUI.h"

using engine::HapticPreset;

// Plays sounds in answer to static screen events, so the screens need not know the sound manager.
// The lambdas hold m by reference, so the subscriptions must not outlive it.
GAME_FEEDBACK_BINDING(Screens, SFXManager) {
    subs.On(GiftDistribution::OnOpenGift, [&m] { m.PlaySFX(m.giftOpen); });
    subs.On(GiftDistribution::OnTakeGift, [&m] { m.PlaySFX(m.giftTake); });
    subs.On(UnlockUI::OnBounceGift, [&m] { m.PlaySFX(m.giftBounce); });
    subs.On(EndOfGameScreen::OnShowPolaroid, [&m] { m.PlaySFX(m.showPolaroid); });
    // The event's number is passed on, so the manager's OnStar can tell the stars apart.
    subs.On(EndOfGameScreen::OnStar, [&m](int i) { m.OnStar(i); });
    subs.On(Game::RatingWidget::OnFull, [&m] { m.PlaySFX(m.star); });
}

// The haptic side listens to many of the same events on its own, so a sound can change without
// touching the vibration.
GAME_FEEDBACK_BINDING(Screens, HapticEvents) {
    subs.On(UIManager::OnSkipVIP, [&m] { m.Haptic(HapticPreset::Failure); });
    subs.On(UnlockUI::OnBounceGift, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(Game::RatingWidget::OnFull, [&m] { m.Haptic(HapticPreset::SoftImpact); });
    subs.On(EndOfGameScreen::OnStar, [&m](int i) { m.OnStar(i); });
    subs.On(EndOfGameScreen::OnRewardCollected, [&m] { m.Haptic(HapticPreset::HeavyImpact); });
    subs.On(GiftDistribution::OnOpenGift, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(GiftDistribution::OnTakeGift, [&m] { m.StrongHaptic(); });
    subs.On(UIManager::OnProgressionComplete, [&m](Game::Step* step) {
        // A finished ShowStep gives no impact here. A null step does, as the cast then yields null
        // as well.
        if (!dynamic_cast<Game::ShowStep*>(step)) m.Haptic(HapticPreset::MediumImpact);
    });
}
