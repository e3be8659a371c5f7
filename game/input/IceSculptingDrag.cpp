/*
 * Turns the pointer's movement since the last drag call into a clamped direction and announces it
 * through OnDragged. While the drag is disabled, the base update is skipped as a whole.
 */
#include "game/input/IceSculptingDrag.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "game/input/Pointer.h"

using engine::Vec2;

void IceSculptingDrag::Update() {
    if (disableDrag) return;
    ToolDrag::Update();
}

Vec2 IceSculptingDrag::NextPosition(Vec2 moved) const {
    return Vec2(std::clamp(moved.x, -1.f, 1.f), std::clamp(moved.y, -1.f, 1.f));
}

void IceSculptingDrag::Drag() {
    lastPosition = position;
    const Vec2 p = Pointer::Position();
    // A move from (300, 200) to (300.4, 195) gives (0.4, -1), so a pixel or more saturates its
    // axis.
    position = NextPosition(p - lastDragPosition);
    lastDragPosition = p;
    OnDragged.Invoke();
}

ENGINE_TYPE(IceSculptingDrag, "IceSculptingDrag", ToolDrag) {
    t.Field("disableDrag", &IceSculptingDrag::disableDrag);
}
