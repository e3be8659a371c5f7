// The level map's effects and its music switch.

#include "meta/LevelMainUIView.h"
#include "services/feedback/MusicManager.h"
#include "services/feedback/SFXManager.h"

// OnStarEffect passes its index on to OnStar, while the two unlock events each play one fixed
// clip. The handlers hold the manager by reference, so it must outlive these subscriptions.
GAME_FEEDBACK_BINDING(LevelMap, SFXManager) {
    subs.On(LevelMainUIView::OnStarEffect, [&m](int i) { m.OnStar(i); });
    subs.On(LevelMainUIView::OnShowUnlockEffect, [&m] { m.PlaySFX(m.giftBounce); });
    subs.On(LevelMainUIView::OnItemUnlockEffect, [&m] { m.PlaySFX(m.showResult); });
}

GAME_FEEDBACK_BINDING(LevelMap, MusicManager) {
    subs.On(LevelMainUIView::OnStopMusic, [&m] { m.StopMusic(); });
    subs.On(LevelMainUIView::OnPlayMusic, [&m] { m.PlayMusic(); });
}
