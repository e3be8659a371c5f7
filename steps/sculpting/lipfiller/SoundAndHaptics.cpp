// What filling the lips sounds like.

#include "services/feedback/SFXManager.h"
#include "steps/sculpting/lipfiller/LipFillerStep.h"

GAME_FEEDBACK_BINDING(LipFiller, SFXManager) {
    subs.On(Game::LipFillerStep::OnInjecting, [&m](bool b, float) { m.OnInjectLiquidLoop(b); });
}
