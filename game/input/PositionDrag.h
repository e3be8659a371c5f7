#pragma once
// Drags of the lip filler and the ice sponge: anything with a 2D drag position.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/input/DragOnScreen.h"
#include "game/input/Pointer.h"
#include "game/input/SphericalDrag.h"

class PositionDrag : public engine::Component {
public:
    engine::Vec2 position{0, 0};
};
