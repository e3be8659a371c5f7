// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ShowStep.h"

GAME_REMOTE_TUNING(ClaySteps) {
    RemoteTuning::Int("deforml", CinematicStep::CanDeformMinLevel);
    RemoteTuning::Int("deformendl", Game::ShowStep::DeformMinLevel);
    RemoteTuning::Bool("autonext", Game::ShowStep::AutoNext);
    RemoteTuning::Bool("tapmold", CinematicStep::TapMold);
    RemoteTuning::Int("selectdoughl", CinematicStep::SelectDoughMinLevel);
}
