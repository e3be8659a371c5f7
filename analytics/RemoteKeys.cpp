// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "analytics/NotficationABTest.h"

GAME_REMOTE_TUNING(Analytics) {
    RemoteTuning::Int("dense_notifications", NotficationABTest::dense_notifications, 0);
    RemoteTuning::Int("spacious_notificaitons", NotficationABTest::spacious_notificaitons, 0);
    RemoteTuning::Int("spacious_notificaitons_message1", NotficationABTest::spacious_notificaitons_message1,
                      0);
}
