/*
 * An installed hit test replaces the event system's raycast entirely; otherwise a single raycast
 * hit is enough to count as UI.
 */
#include "game/input/GameUIUtils.h"

#include "engine/ui/EventSystem.h"
#include "game/input/Pointer.h"

bool GameUIUtils::HitsUI(engine::Vec2 screenPosition) {
    if (hitTest) return hitTest(screenPosition);
    engine::ui::EventSystem* es = engine::ui::EventSystem::Current();
    return es && !es->RaycastAll(screenPosition).empty();
}

bool GameUIUtils::PointerOverUI() {
    return HitsUI(Pointer::Position());
}
