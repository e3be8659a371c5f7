#pragma once
// On a placed accessory: the item it came from.

#include "engine/core/Component.h"
#include "game/items/Item.h"

class LinkWithItem : public engine::Component {
public:
    Item* item = nullptr;
};
