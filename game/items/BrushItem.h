#pragma once
// A paint colour, the eraser or a glitter paint.

#include "engine/math/Types.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"

class BrushItem : public ScriptableItem {
public:
    engine::Color color{1.f, 1.f, 1.f, 1.f};
    // The eraser.
    bool subtractive = false;
    Glitter glitter = Glitter::None;
    float radiusMultiplier = 1.f;

    // Brushes of one colour group share the group's id.
    std::string GetShortName() const override;
};
