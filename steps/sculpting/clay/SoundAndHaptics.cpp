// Step validation sounds (none on the way to the show, which has its own), the show and the clay cinematics.

#include "game/flow/Steps.h"
#include "services/feedback/HapticEvents.h"
#include "services/feedback/MusicManager.h"
#include "services/feedback/SFXManager.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/PolishStep.h"
#include "steps/sculpting/clay/ShowStep.h"

using engine::HapticPreset;
using Game::ShowStep;

GAME_FEEDBACK_BINDING(Clay, SFXManager) {
    // The cast gives null both for another kind of step and for a null next, so OnNextStep is told
    // true only when a ShowStep follows.
    subs.On(Game::Steps::OnNextStep, [&m](bool full, Game::Step* next) {
        m.OnNextStep(full, dynamic_cast<ShowStep*>(next) != nullptr);
    });
    // Here the same type test skips the sound altogether: an automatic move into a ShowStep plays
    // nothing from this handler.
    subs.On(Game::Steps::OnAutoMoveToNextStep, [&m](Game::Step* next) {
        if (!dynamic_cast<ShowStep*>(next)) m.PlaySFX(m.validateStep);
    });
    subs.On(ShowStep::OnShow, [&m] { m.PlaySFX(m.showResult); });
    subs.On(PolishStep::OnLoadingPaint, [&m] { m.PlaySFX(m.loadingPaint); });
    // One flag carries both ends of the spray: true starts the loop and false stops it.
    subs.On(PolishStep::OnSpraying, [&m](bool on) {
        if (on)
            m.PlayLoop1(m.sprayingLoop);
        else
            m.StopLoop1();
    });
}

GAME_FEEDBACK_BINDING(Clay, MusicManager) {
    // The same event plays showResult in the SFX binding, so the music gives way to that sound.
    subs.On(ShowStep::OnShow, [&m] { m.StopMusic(); });
}

GAME_FEEDBACK_BINDING(Clay, HapticEvents) {
    subs.On(ShowStep::OnEffect, [&m] { m.StrongHaptic(); });
    subs.On(PolishStep::OnPaintLoaded, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(CinematicStep::OnPerfectDeform, [&m] { m.Haptic(HapticPreset::HeavyImpact); });
    subs.On(CinematicStep::OnReleaseJiggle, [&m] { m.Haptic(HapticPreset::MediumImpact); });
}
