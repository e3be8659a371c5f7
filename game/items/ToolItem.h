#pragma once
// A painting tool.

#include "engine/render/Sprite.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"

class ToolItem : public ScriptableItem {
public:
    // Locked until met (the unlock manager's -1).
    static inline int defaultUnlock = -1;
    engine::Ref<engine::Sprite> sprite;

    std::string GetShortName() const override;
};
