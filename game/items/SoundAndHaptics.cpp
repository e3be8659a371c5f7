// Item strips: new controls get their click, a pick gives a selection tick.

#include "game/items/ItemsFiller.h"
#include "services/feedback/AutoButtonsAudio.h"
#include "services/feedback/HapticEvents.h"

GAME_FEEDBACK_BINDING(Items, AutoButtonsAudio) {
    subs.On(ItemsFiller::OnGlobalFilled, [&m](ItemsFiller*) { m.Refresh(); });
}

GAME_FEEDBACK_BINDING(Items, HapticEvents) {
    subs.On(ItemsFiller::OnGlobalSelected,
            [&m](bool, ItemWidget*) { m.Haptic(engine::HapticPreset::Selection); });
}
