#pragma once
// The cutting stick's drag: its position is only this frame's pointer movement (pixels, clamped to -1..1),
// a direction the line cut reads; the step places the stick itself.

#include "game/input/ToolDrag.h"

class IceSculptingDrag : public ToolDrag {
public:
    bool disableDrag = false;

    void Update() override;

protected:
    void Drag() override;
    engine::Vec2 NextPosition(engine::Vec2 moved) const override;
};
