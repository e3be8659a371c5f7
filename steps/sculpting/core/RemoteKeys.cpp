// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "steps/sculpting/core/SculptRemoteTuning.h"

GAME_REMOTE_TUNING(SculptingCore) {
    RemoteTuning::Speed("moldstrength", SculptRemoteTuning::MoldingStrengthScale);
    RemoteTuning::Bool("moldonestep", SculptRemoteTuning::OneStepMolding);
    RemoteTuning::Bool("smalltools", SculptRemoteTuning::SmallTools);
    RemoteTuning::Bool("sculptzoom", SculptRemoteTuning::SculptZoomEnabled);
}
