#include "game/input/GameUIUtils.h"

#include "game/input/Pointer.h"

bool GameUIUtils::PointerOverUI() {
    return HitsUI(Pointer::Position());
}
