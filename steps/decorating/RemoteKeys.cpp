// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "engine/core/Application.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PaintUIGlitterControl.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/PlacingStep.h"

GAME_REMOTE_TUNING(Decorating) {
    RemoteTuning::Int("removemaskl", PaintingStep::MinLevelToRemoveMask);
    RemoteTuning::Bool("visualmask", PaintingStep::UseVisualMask);
    RemoteTuning::Bool("autoskip", PlacingStep::EnableAutoSkip);
    RemoteTuning::Bool("placeselect", ModelSelector::PlaceOnSelect);
    GlowDataManager::Glow_For_RV = 0;
    GlowDataManager::Glow_For_Coins = 1;
    GlowDataManager::Glow_For_Mix = 0;
    GlowDataManager::Improve_Clay_Turning = 0;
    GlowDataManager::Glow_Night_Light = 0;
    PaintUIGlitterControl::Glitter_Spray_Open = false;
}

GAME_REMOTE_TUNING_PHASE(DecoratingDerived, RemoteTuning::Phase::Derived) {
    // Extra items for debug builds and for every unlock list but the first.
    PaintingStep::AddAdditionalItems = engine::Application::IsDebugBuild() ||
                                       engine::Application::IsEditor() || Game::Unlocks::UnlocksIndex != 0;
}
