#pragma once
// A short swipe in one direction inside a UI rectangle (tells an item pulled out of a strip from a scroll).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine::ui {
class RectTransform;
}

class DragInterceptor : public engine::Component {
public:
    bool horizontal = false;
    float dragDelta = 0.02f;
    float dragTime = 0.5f;
    float maxOtherDirectionDelta = 0.02f;
    engine::Event<engine::Vec2, engine::Vec2> OnDrag;

    void Update() override;
    // The pointer in the rectangle's own 0..1 space; false when it cannot be placed.
    bool Normalised(engine::Vec2 screen, engine::Vec2& out) const;

private:
    engine::Vec3 startDragPosition{0, 0, 0};
    float startDragTime = 0.f;
    bool validDrag = false;
};
