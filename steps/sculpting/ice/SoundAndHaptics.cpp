// What breaking, cutting and polishing the ice sound and feel like.

#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IcePolishStep.h"

using engine::HapticPreset;

GAME_FEEDBACK_BINDING(Ice, SFXManager) {
    subs.On(Game::IceBrokenSculptStep::OnBrokenAction, [&m] { m.PlaySFX(m.hit02); });
    subs.On(Game::IceLineCutStep::OnAudioEvents, [&m](bool b) { m.OnIceCutting(b); });
    subs.On(Game::IcePolishStep::OnPolishAction, [&m](bool b) { m.OnIcePolishing(b); });
}

GAME_FEEDBACK_BINDING(Ice, HapticEvents) {
    subs.On(Game::IceBrokenSculptStep::OnBrokenAction, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    // The saw shakes twice as hard as a plain drag.
    subs.On(Game::IceLineCutStep::OnDragging, [&m](bool b) { m.OnDragging(b, true); });
    subs.On(Game::IcePolishStep::OnPolishAction, [&m](bool b) { m.OnSpraying(b); });
}
