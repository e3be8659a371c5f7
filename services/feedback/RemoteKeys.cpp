// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "services/feedback/AudioWidget.h"

GAME_REMOTE_TUNING(Feedback) {
    RemoteTuning::Bool("music", AudioWidget::DefaultMusicEnabled);
}
