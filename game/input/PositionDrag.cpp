/*
 * Registers a component that carries a 2D drag position as its single reflected field; nothing
 * here changes that position.
 */
#include "game/input/PositionDrag.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

ENGINE_TYPE(PositionDrag, "PositionDrag", engine::Component) {
    t.Field("position", &PositionDrag::position);
}
