// What the studio's own events sound and feel like: upgrades, snapping, swipe controls.

#include "game/stage/PlayableDirectorSwipeControl.h"
#include "game/stage/Shop.h"
#include "game/stage/SnapReceiver.h"
#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"

using engine::HapticPreset;

// A small upgrade plays no sound here; its only feedback is the soft impact bound below.
GAME_FEEDBACK_BINDING(Stage, SFXManager) {
    subs.On(Shop::OnUpgradedEffect, [&m](bool big) {
        if (big) m.PlaySFX(m.shopUpgrade);
    });
    subs.On(PlayableDirectorSwipeControl::OnControlling, [&m](bool b) { m.OnManipulating(b); });
}

// Both upgrade sizes are felt, the big one as a success pattern. Swipe control passes its on and
// off state through, so the manager hears the end as well as the start.
GAME_FEEDBACK_BINDING(Stage, HapticEvents) {
    subs.On(Shop::OnUpgradedEffect,
            [&m](bool big) { m.Haptic(big ? HapticPreset::Success : HapticPreset::SoftImpact); });
    subs.On(SnapReceiver::OnSnapped, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(PlayableDirectorSwipeControl::OnControlling, [&m](bool b) { m.OnManipulating(b); });
}
